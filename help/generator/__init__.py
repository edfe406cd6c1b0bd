"""Builds the reference of the automation interface from the configured IDL and the prose in help/topics.

The IDL gives every name, kind, DISPID, parameter, default, help string and help context; the prose gives
only what each member means. The build fails when a member, parameter, enumeration or constant has no
prose, or when the prose names something that the interface lacks. The IDL is read, and refused where it
breaks a rule, by the interface model: server/ goes on PYTHONPATH beside help/. help/topics/ja holds the
Japanese text of each page; the pages show it first and the English after it.

  python3 -m generator IDL TOPICS --html DIR          HTML topics, contents, index and the .hhp project
  python3 -m generator IDL TOPICS --markdown DIR      the same reference as Markdown pages
  python3 -m generator IDL TOPICS --examples DIR      the VBScript examples as one script, and their output
  python3 -m generator IDL TOPICS --languages         fails for a topic that lacks its Japanese text or
                                                      whose code blocks differ between the languages
"""
