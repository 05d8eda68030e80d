"""The battle generator's scene-file pieces: entities, meshes, sounds, bursts
and UI widgets as the scene format writes them, and the files they go to.

The assets folder is the generator's first argument (default: the source
tree's assets/)."""
import json
import os
import re
import sys

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')


def ent(name, components=None, children=None, **kw):
    e = {'name': name}
    for k in ('tag', 'active', 'position', 'rotation', 'scale'):
        if k in kw:
            e[k] = kw[k]
    if components:
        e['components'] = components
    if children:
        e['children'] = children
    return e


def mesh(name, shape, colour, position=(0, 0, 0), scale=1, rotation=None, emission=0.0, shadow=False):
    c = {'type': 'MeshRenderer', 'mesh': shape, 'color': colour}
    if emission:
        c['emission'] = emission
    if shadow:
        c['shadow'] = True
    kw = dict(position=list(position), scale=scale if isinstance(scale, (int, float)) else list(scale))
    if rotation:
        kw['rotation'] = list(rotation)
    return ent(name, [c], **kw)


def sound(name, clip, volume=1.0, loop=False, music=False, play=False):
    c = {'type': 'AudioSource', ('musicClip' if music else 'clip'): clip, 'volume': volume}
    if loop:
        c['loop'] = True
    if play:
        c['playOnCreate'] = True
    return ent(name, [c])


def burst(name, colour, count=14, speed=3.0, spread=1.0, lifetime=0.5, size=0.18, gravity=0.0, shape='sphere',
          position=(0, 0, 0), hide='hide_short'):
    """A pooled effect: a burst played each time it is shown, hidden once played."""
    return ent(name, [
        {'type': 'ParticleBurst', 'mesh': shape, 'color': colour, 'emission': 0.8, 'count': count, 'speed': speed,
         'spread': spread, 'lifetime': lifetime, 'size': size, 'gravity': gravity, 'playOnEnable': True},
        {'type': 'ClipPlayer', 'clips': [f'battle/{hide}.json'], 'playOnEnable': hide},
    ], active=False, position=list(position))


def rect(anchor, offset, size):
    return {'type': 'RectTransform', 'anchor': anchor, 'offset': [offset[0], offset[1]], 'size': [size[0], size[1]]}


def image(picture=None, colour='#ffffff', **kw):
    c = {'type': 'Image', 'color': colour}
    if picture:
        c['picture'] = picture
    c.update(kw)
    return c


def label(text, size, colour='#ffffff', align='Center'):
    return {'type': 'Label', 'text': text, 'fontSize': size, 'color': colour, 'alignment': align}


def button(op, target='', action=None, on_down=False):
    c = {'type': 'Button', 'operation': op}
    if target:
        c['target'] = target
    if action:
        c['action'] = action
    if on_down:
        c['pressOnDown'] = True
    return c


def write(path, header, data):
    full = os.path.join(ASSETS, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'w') as f:
        f.write('// ' + header + '\n// Written by tools/battlegen/battlegen.py; change the generator, not this file.\n')
        f.write(json.dumps(data, indent=1) + '\n')


def read_prefab(name):
    text = open(os.path.join(ASSETS, 'prefabs', name + '.json')).read()
    text = re.sub(r'^\s*//.*$', '', text, flags=re.M)
    return json.loads(text)
