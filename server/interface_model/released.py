"""The released interfaces, frozen: a snapshot of their accessors as data, and the changes refused."""
import json
import pathlib

# Made from the IDL when 6.1 shipped: python3 -m interface_model snapshot IDL IQuorvel=6.0 IQuorvel2=6.1
RELEASED = pathlib.Path(__file__).resolve().parents[1] / 'released_interfaces.json'


def load_released(path):
    return json.loads(pathlib.Path(path).read_text(encoding='utf-8'))


def accessor_facts(accessor):
    return {'slot': accessor.slot, 'name': accessor.name, 'kind': accessor.kind, 'dispid': accessor.dispid,
            'helpcontext': accessor.helpcontext, 'parameters': [p.declaration() for p in accessor.parameters]}


def snapshot(library, versions):
    """The snapshot of the named interfaces, {name: version}, as JSON text with one accessor a line."""
    lines = ['{"interfaces": [']
    chosen = [i for i in library.interfaces if i.name in versions]
    for number, interface in enumerate(chosen):
        head = {'name': interface.name, 'version': versions[interface.name], 'base': interface.base,
                'uuid': interface.uuid}
        lines.append('  ' + json.dumps(head, ensure_ascii=False)[:-1] + ', "accessors": [')
        rows = [json.dumps(accessor_facts(a), ensure_ascii=False) for a in interface.accessors]
        lines += [f'    {row},' for row in rows[:-1]] + [f'    {rows[-1]}']
        lines.append('  ]}' + (',' if number < len(chosen) - 1 else ''))
    lines.append(']}')
    return '\n'.join(lines) + '\n'


FIELDS = (('dispid', 'DISPID'), ('helpcontext', 'help context'), ('parameters', 'parameters'))


def released_changes(library, released):
    """A released interface keeps its base, IID and every accessor's slot, name, kind, DISPID, parameters
    and help context, and gains nothing: a client built against it calls by those."""
    problems = []
    for frozen in released['interfaces']:
        name, version = frozen['name'], frozen['version']
        rule = f'the interface released in {version} is frozen (server/released_interfaces.json)'
        interface = library.interface(name)
        if interface is None:
            problems.append(f'{library.file_name}: {name} is gone; {rule}')
            continue
        where = f'{library.file_name}:{interface.line}: {name}'
        if interface.base != frozen['base']:
            problems.append(f'{where} derives from {interface.base}, released from {frozen["base"]}; {rule}')
        if interface.uuid != frozen['uuid']:
            problems.append(f'{where} has the IID {interface.uuid}, released as {frozen["uuid"]}; {rule}')
        for index, facts in enumerate(frozen['accessors']):
            shown = f'{name}.{facts["name"]} ({facts["kind"]})'
            if index >= len(interface.accessors):
                problems.append(f'{where}: {shown} at slot {facts["slot"]} is gone; {rule}')
                continue
            accessor = interface.accessors[index]
            now = accessor_facts(accessor)
            if (now['slot'], now['name'], now['kind']) != (facts['slot'], facts['name'], facts['kind']):
                problems.append(f'{accessor.where}: slot {now["slot"]} holds it where the release has {shown} at '
                                f'slot {facts["slot"]}; {rule}')
                continue
            for field, label in FIELDS:
                if now[field] != facts[field]:
                    problems.append(f'{accessor.where}: {label} {_shown(now[field])}, released as '
                                    f'{_shown(facts[field])}; {rule}')
        for accessor in interface.accessors[len(frozen['accessors']):]:
            problems.append(f'{accessor.where}: a new accessor at slot {accessor.slot}; {rule}: '
                            'new members go into a new interface')
    return problems


def _shown(value):
    return '"' + '; '.join(value) + '"' if isinstance(value, list) else str(value)
