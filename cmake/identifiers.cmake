# The identifiers of the server, written once; the IDL, the registry script and the code receive them
# through configure_file.
set(KALVOR_CLSID_QUORVEL B64CF4DE-2566-46CF-BF4E-C0C6CC4F769D)
set(KALVOR_IID_IQUORVEL 40E7D5C1-52A1-4243-B19C-72F2F81573E9)
set(KALVOR_IID_IQUORVEL2 CD109E03-C509-44C0-BF5A-FFB11F0FB6DE)
set(KALVOR_IID_IQUORVEL3 A428ADE6-ECDF-4DA8-9223-53B6B7C7A710)
set(KALVOR_LIBID_QUORVEL6LIB 5A493BA7-1EB1-4DA1-A3BA-84174B3CA33F)
# DISPIDs that the code names: the IDL gives each to its member and, by name, to the generated header.
set(KALVOR_DISPID_ENUMWEEKDAYS 37)
# The type library's version; 6.0 registered 1.0 and 6.1 registered 1.1, which registration replaces.
set(KALVOR_TYPELIB_MAJOR 1)
set(KALVOR_TYPELIB_MINOR 2)
# The side-by-side assembly that carries the server for registration-free use.
set(KALVOR_ASSEMBLY_NAME Mirabo.Kalvor6)
