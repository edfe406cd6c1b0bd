"""The rules an IDL must keep, each refusal naming the member, its place and the rule it breaks."""
from .model import ModelError
from .released import released_changes

# The parameter and result types the direct calls of late-bound Invoke make (object/direct_dispatch.cpp),
# besides every enumeration of the library; an [out] parameter that is not the result must be a VARIANT*.
# Late-bound Invoke makes every call itself, so a member of any other type could not be called at all.
DIRECT_TYPES = frozenset({'VARIANT', 'BSTR', 'short', 'long', 'VARIANT_BOOL'})
DIRECT_OUT_TYPES = frozenset({'VARIANT'})
# A left-out argument reaches the member as a VT_ERROR VARIANT or as the parameter's default, an integer.
OPTIONAL_TYPES = frozenset({'VARIANT'})
DEFAULT_TYPES = frozenset({'short', 'long', 'VARIANT_BOOL'})


def check(library, released=None):
    """Raises ModelError listing every broken rule; released is the frozen snapshot, or None."""
    problems = duplicate_dispids(library) + duplicate_help_contexts(library) + direct_call_types(library)
    if released is not None:
        problems += released_changes(library, released)
    if problems:
        raise ModelError('\n'.join(problems))


def duplicate_dispids(library):
    """Late-bound clients find a member by its DISPID on the most derived interface: within an interface
    and its bases a DISPID belongs to one member (a property's accessors share it), and a name has one."""
    problems = []
    for interface in library.interfaces:
        earlier = [a for base in interface.chain()[:-1] for a in base.accessors]
        for accessor in interface.accessors:
            for other in earlier:
                if other.dispid == accessor.dispid and (other.name != accessor.name or other.kind == accessor.kind):
                    problems.append(f'{accessor.where}: DISPID {accessor.dispid} is already '
                                    f'{other.interface.name}.{other.name} ({other.kind}) at line {other.line}; '
                                    'a DISPID belongs to one member of an interface and its bases')
                    break
                if other.name == accessor.name and other.dispid != accessor.dispid:
                    problems.append(f'{accessor.where}: DISPID {accessor.dispid}, where '
                                    f'{other.interface.name}.{other.name} ({other.kind}) at line {other.line} '
                                    f'has {other.dispid}; a name has one DISPID in an interface and its bases')
                    break
            earlier.append(accessor)
    return problems


def duplicate_help_contexts(library):
    """F1 on a member opens the topic of its help context: each member has one (on its get accessor or
    method), and no two members, nor the library, share one."""
    problems = []
    owners = {}
    if library.helpcontext is not None:
        owners[library.helpcontext] = (None, f'the library {library.name}')
    for accessor in library.accessors:
        context = accessor.helpcontext
        if context is None:
            if accessor.kind in ('get', 'method'):
                problems.append(f'{accessor.where}: no help context; each member has a help context of its own')
            continue
        owner = owners.setdefault(context, (accessor.name, f'{accessor.interface.name}.{accessor.name} '
                                                           f'({accessor.kind}) at line {accessor.line}'))
        if owner[0] != accessor.name:
            problems.append(f'{accessor.where}: help context {context} is already that of {owner[1]}; '
                            'each member has a help context of its own')
    return problems


def unmade_parameters(library, accessor):
    """The parameters of an accessor whose types the direct calls cannot make, with the reason."""
    found = []
    for parameter in accessor.parameters:
        shown = parameter.name or parameter.type_name
        plain = parameter.type_name in DIRECT_TYPES or parameter.type_name in library.enumerations
        if parameter.retval:
            if parameter.pointers != 1 or not plain:
                found.append(f'the result {shown} is {parameter.type_name}{"*" * parameter.pointers}')
        elif parameter.out:
            if parameter.is_in or parameter.pointers != 1 or parameter.type_name not in DIRECT_OUT_TYPES:
                found.append(f'the [out] parameter {shown} is {parameter.type_name}{"*" * parameter.pointers}')
        elif parameter.pointers or not plain:
            found.append(f'the parameter {shown} is {parameter.type_name}{"*" * parameter.pointers}')
        elif parameter.default is not None:
            if parameter.type_name not in DEFAULT_TYPES and parameter.type_name not in library.enumerations:
                found.append(f'the parameter {shown} is a {parameter.type_name} with a default')
        elif parameter.optional and parameter.type_name not in OPTIONAL_TYPES:
            found.append(f'the parameter {shown} is an optional {parameter.type_name} without a default')
    return found


def direct_call_types(library):
    supported = ', '.join(sorted(DIRECT_TYPES)) + ', an enumeration, [out] VARIANT*'
    problems = []
    for accessor in library.accessors:
        unmade = unmade_parameters(library, accessor)
        if unmade:
            problems.append(f'{accessor.where}: {"; ".join(unmade)}: the direct calls make {supported}, '
                            'a default only for an integer and an optional parameter without one only for a '
                            'VARIANT; change the declaration')
    return problems
