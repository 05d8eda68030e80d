#!/usr/bin/env python3
"""Writes the battle prefabs (assets/prefabs/battle/) and the six battle scenes
(assets/scenes/Battle-1..6.json). The pools, fire-wall sets and HUD rows are
long and regular, so they are generated; the generated files are committed.

    python3 tools/battlegen/battlegen.py [assets dir]

Battle set-up (hit points, speeds, goals, waves) lives in BATTLES below."""
import json
import os
import re
import sys

ASSETS = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')

# ------------------------------------------------------------------ battles
BATTLES = {
    1: dict(kind='boss', title='Battle 1', hp=10, bossSpell=9.0, music='battle_1.ogg', sky=('#f2a56b', '#5b3a7a')),
    2: dict(kind='minions', title='Battle 2', goal=6, wave=3, minionHp=2, minionSpell=6.0, minionSpeed=1.4,
            music='battle_2.ogg', sky=('#9fd3f2', '#3a68b0')),
    3: dict(kind='boss', title='Battle 3', hp=15, bossSpell=11.0, music='battle_3.ogg', sky=('#f28a5b', '#6a2a5a')),
    4: dict(kind='minions', title='Battle 4', goal=9, wave=4, minionHp=2, minionSpell=6.5, minionSpeed=1.6,
            music='battle_4.ogg', sky=('#b8e0c8', '#2f6a6a')),
    5: dict(kind='boss', title='Battle 5', hp=20, bossSpell=13.0, music='battle_5.ogg', sky=('#e86a4a', '#3a1a40')),
    6: dict(kind='minions', title='Battle 6', goal=12, wave=5, minionHp=2, minionSpell=7.0, minionSpeed=1.8,
            music='battle_6.ogg', sky=('#c8b8f2', '#3a2a7a')),
}
MINION_FLOOR = 2.2  # the minion arenas' floor top; minions stand with their centre at 3
HERO_START_Z = -5.0
# The battle camera: this far above and behind the hero, tilted down this much.
# Close enough that the hero stands tall on a phone's screen, high and tilted
# enough that the boss's dais or the minions' lanes stay in the picture.
CAMERA = dict(up=5.6, back=7.4, pitch=27, follow=4)

SPELLS = ['Basic', 'Fire', 'Ice', 'Poison', 'Thunder', 'Z1', 'Z2', 'Z3']
SPELL_COLOURS = ['#c9a6ff', '#ff7a2a', '#8fdcff', '#8fe060', '#ffe14a', '#ff6fd8', '#5ff0c8', '#ffffff']
SPELL_ICONS = ['spell_basic.png', 'spell_fire.png', 'spell_ice.png', 'spell_poison.png', 'spell_thunder.png',
               'spell_z1.png', 'spell_z2.png', 'spell_z3.png']
CAST_SOUNDS = ['cast_basic.wav', 'cast_fire.wav', 'cast_ice.wav', 'cast_poison.wav', 'cast_thunder.wav']
SELECT_OPS = ['ChangeToBasicSpell', 'ChangeToFireSpell', 'ChangeToIceSpell', 'ChangeToPoisonSpell',
              'ChangeToThunderSpell', 'ChangeToZSpell01', 'ChangeToZZSpell02', 'ChangeToZZZSpell03']
POOL_NAMES = [('baseSpellProjectile', 'baseCastEffect', 'basicCastAudio', 'basicSpellSelectAudio'),
              ('fireSpellProjectile', 'fireCastEffect', 'fireCastAudio', 'fireSpellSelectAudio'),
              ('iceSpellProjectile', 'iceCastEffect', 'iceCastAudio', 'iceSpellSelectAudio'),
              ('poisonSpellProjectile', 'poisonCastEffect', 'poisonCastAudio', 'poisonSpellSelectAudio'),
              ('thunderSpellProjectile', 'thunderCastEffect', 'thunderCastAudio', 'thunderSpellSelectAudio'),
              ('zSpell01Projectile', 'zCast01Effect', None, None),
              ('zSpell02Projectile', 'zCast02Effect', None, None),
              ('zSpell03Projectile', 'zCast03Effect', None, None)]


# ------------------------------------------------------------------ helpers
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


# ------------------------------------------------------------------ the hero
def battle_player():
    level_hero = read_prefab('Player')
    # The level's finish arrow (a child of its own or a placed prefab) has no place in an arena.
    models = [c for c in level_hero['children'] if 'FinishArrow' not in (c.get('name'), c.get('prefab'))]
    hero_effects = [
        burst('MinusHpEffect', '#ff4a4a', count=16, speed=3.5, position=(0, 1.0, 0)),
        burst('HealEffect', '#6aff8a', count=18, speed=2.0, gravity=-2.0, position=(0, 0.5, 0), hide='hide_mid'),
        ent('HeroShield', [{'type': 'MeshRenderer', 'mesh': 'sphere', 'color': '#7fd8ff55', 'emission': 0.5},
                       {'type': 'ClipPlayer', 'clips': ['battle/flicker.json'], 'playOnCreate': 'Flicker'}],
            active=False, position=[0, 0.9, 0], scale=2.1),
        ent('FirePos', position=[0, 1.1, 0.85]),
        ent('CastEffectPos', position=[0, 1.1, 0.6]),
    ]
    comps = [c for c in level_hero['components'] if not (isinstance(c, dict) and c.get('type') == 'PlayerController')]
    comps += [{
        'type': 'PlayerBattleMovement', 'totalHp': 3, 'speed': 6, 'speedMultiplier': 1, 'jumpAmount': 6.5,
        'shieldObject': 'HeroShield', 'animationSelecter': 'Red', 'batAnimator': 'Bat', 'druidAnimator': 'Druid',
        'knightAnimator': 'Knight', 'werewolfAnimator': 'Werewolf', 'wizardAnimator': 'Wizard',
        'redObject': 'Red', 'batObject': 'Bat', 'druidObject': 'Druid', 'knightObject': 'Knight',
        'werewolfObject': 'Werewolf', 'wizardObject': 'Wizard', 'footSteps': 'FootSteps',
        'minusHpEffect': 'MinusHpEffect', 'healEffect': 'HealEffect',
        'jumpVFXRedPlayer': 'JumpVFXRed', 'jumpVFXBat': 'JumpVFXBat', 'jumpVFXDruid': 'JumpVFXDruid',
        'jumpVFXKnight': 'JumpVFXKnight', 'jumpVFXWerewolf': 'JumpVFXWerewolf', 'jumpVFXWizard': 'JumpVFXWizard'},
        {'type': 'PlayerBattle', 'firePos': 'FirePos', 'castEffectPos': 'CastEffectPos', 'projectileSpeed': 16},
        'PlatformSpellsAttack', 'PlayerBattleAnimation']
    hero = {'name': 'Player', 'tag': 'Player', 'components': comps, 'children': models + hero_effects}
    write('prefabs/battle/BattlePlayer.json',
          'The battle hero: the six character models (the worn one shown), jump puffs, footstep dust, its shield, '
          'hit and heal effects and where its spells start. The battle rig wires its HUD, sounds and pools.', hero)


# ------------------------------------------------------------------ the rig: controller, HUD, panels, hero, camera
def spell_pools():
    """The hero's pooled spells: 3 projectiles with their explosions, 2 cast effects and 2 cast sounds each."""
    children, fields = [], {}
    for n, kind in enumerate(SPELLS):
        proj_f, cast_f, sound_f, select_f = POOL_NAMES[n]
        colour = SPELL_COLOURS[n]
        shots = []
        for i in range(3):
            shot = f'{kind}Spell{i}'
            boom = f'{kind}Boom{i}'
            children.append(ent(shot, [
                {'type': 'RigidBody', 'mass': 0.2, 'useGravity': False},
                {'type': 'SphereCollider', 'radius': 0.32, 'isTrigger': True},
                {'type': 'MeshRenderer', 'mesh': 'octahedron' if n in (4, 7) else 'sphere', 'color': colour,
                 'emission': 1.0},
                {'type': 'PlayerProjectile', 'projectileNumber': n if n <= 4 else 5 + (n - 5),
                 'explosionEffect': boom, 'explosionAudio': f'{kind}HitSound'},
            ], tag='PlayerProjectile', active=False, scale=0.55, position=[0, -50, 0]))
            children.append(burst(boom, colour, count=16, speed=4.0, lifetime=0.45))
            shots.append(shot)
        children.append(sound(f'{kind}HitSound', 'explosion.wav', 0.7))
        casts = []
        for i in range(2):
            casts.append(f'{kind}Cast{i}')
            children.append(burst(casts[-1], colour, count=10, speed=2.0, lifetime=0.35, size=0.14))
        fields[proj_f] = shots
        fields[cast_f] = casts
        if sound_f:
            snds = []
            for i in range(2):
                snds.append(f'{kind}CastSound{i}')
                children.append(sound(snds[-1], CAST_SOUNDS[n], 0.8))
            fields[sound_f] = snds
            children.append(sound(f'{kind}SelectSound', 'spell_select.wav', 0.8))
            fields[select_f] = f'{kind}SelectSound'
    return children, fields


def hud():
    hp = [ent(f'HpIcon{i + 1}', [rect('TopLeft', (24 + 78 * i, 18), (70, 70)), image('icon_heart.png')]) for i in range(3)]
    slots = []
    for n in range(8):
        col, row = n % 2, n // 2
        slots.append(ent(f'Slot-{n}', [rect('TopLeft', (14 + 108 * col, 14 + 108 * row), (100, 100))], [
            ent(f'SpellButton-{n}', [rect('Stretch', (0, 0), (100, 100)), image(SPELL_ICONS[n]),
                                     button('PlayerBattle.' + SELECT_OPS[n], 'Player')])], active=False))
    # Above the cast button, which stays whole while the panel is open.
    panel = ent('SpellPanel', [rect('Right', (-206, -126), (230, 446)),
                               {'type': 'Animator', 'controller': 'spell_panel.json'}], [
        ent('Backdrop', [rect('Stretch', (0, 0), (100, 100)), image('panel.png', '#ffffffdd', blocksPointer=False)],
            active=False)] + slots)
    goal = {'type': 'BattleGoal', 'goalBanner': 'GoalBanner', 'goalText': 'GoalText', 'bossHealth': 'BossHealth',
            'bossHealthFill': 'BossHealthFill', 'bossHealthText': 'BossHealthText', 'waveCount': 'WaveCount',
            'waveText': 'WaveText', 'minionsLeftText': 'MinionsLeftText'}
    return ent('BattleHud', [rect('Stretch', (0, 0), (100, 100)), goal], hp + [
        # Under the hearts, so the top of the arena (where the boss stands) stays clear.
        ent('BattleTitle', [rect('TopLeft', (28, 98), (320, 44)), label('Battle', 32, align='Left')]),
        # The count under the title: the boss's health, or the wave and the minions left.
        ent('BossHealth', [rect('TopLeft', (28, 148), (300, 40)), image(None, '#1b1030cc')], [
            ent('BossHealthFill', [rect('Stretch', (4, 4), (100, 100)),
                                   image('button_red.png', fillMethod='Horizontal', fillAmount=1, blocksPointer=False)]),
            ent('BossHealthText', [rect('Stretch', (0, 0), (100, 100)), label('Boss', 26)])], active=False),
        ent('WaveCount', [rect('TopLeft', (28, 146), (360, 80))], [
            ent('WaveText', [rect('Top', (0, 0), (360, 40)), label('Wave', 30, '#ffd34a', 'Left')]),
            ent('MinionsLeftText', [rect('Top', (0, 40), (360, 36)), label('minions left', 26, align='Left')])],
            active=False),
        # The goal, said as the battle starts, between the enemy and the hero.
        ent('GoalBanner', [rect('Center', (0, -110), (760, 104)), image(None, '#0b1020c0', blocksPointer=False)], [
            ent('GoalText', [rect('Stretch', (0, 0), (100, 100)), label('Goal', 60, '#ffd34a')])], active=False),
        ent('SteeringJoystick', [rect('BottomLeft', (40, -40), (420, 420)),
                                 {'type': 'Joystick', 'kind': 'Floating', 'control': 'Steer', 'handleRange': 90}]),
        ent('JumpButton', [rect('BottomRight', (-50, -46), (150, 150)), image('icon_jump.png'),
                           button('PlayerBattleMovement.JumpPlayer', 'Player', 'Jump', True)]),
        ent('CastButton', [rect('BottomRight', (-232, -84), (176, 176)), image('icon_cast.png'),
                           button('PlayerBattle.PlayerAttackCastSpell', 'Player', 'Cast', True)], [
            ent('CastFill', [rect('Stretch', (6, 6), (100, 100)),
                             image('icon_cast.png', '#0d1430c8', fillMethod='Radial', fillAmount=0, blocksPointer=False)]),
            ent('SelectedSpell', [rect('TopLeft', (-26, -26), (74, 74)), image('spell_basic.png', blocksPointer=False)]),
        ]),
        ent('SpellSelectButton', [rect('BottomRight', (-66, -236), (112, 112)), image('icon_spell_select.png'),
                                  button('PlayerBattle.OpenSpellSelect', 'Player')]),
        panel,
        # The arena has no view button: the pause button takes the corner.
        {'prefab': 'PauseButton', 'components': [rect('TopRight', (-24, 16), (96, 96))]},
    ])


def panels():
    def card(name, title, colour, children, active=False, size=(600, 440)):
        return ent(name, [rect('Stretch', (0, 0), (100, 100)), image(None, '#0b1020b0')], [
            ent(name + 'Card', [rect('Center', (0, 0), size), image('panel.png')], [
                ent(name + 'Title', [rect('Top', (0, 40), (500, 64)), label(title, 50, colour)])] + children)],
            active=active)
    win = card('WinPanel', 'Victory!', '#ffd34a', [
        # The reward beside its star, clear of it.
        ent('WinReward', [rect('Center', (100, -40), (200, 60)), label('+3', 46, '#ffd34a', 'Left')]),
        ent('WinStar', [rect('Center', (-50, -40), (80, 80)), image('star_yellow.png')]),
        ent('NextBattleButton', [rect('Bottom', (170, -40), (130, 130)), image('icon_next.png'),
                                 button('GameOverBattleScript.LoadNewBattleLevel', 'GameController')]),
        ent('ReplayButton', [rect('Bottom', (0, -40), (130, 130)), image('icon_reload.png'),
                             button('GameOverBattleScript.ReloadCurrentLevel', 'GameController')]),
        ent('HomeButton', [rect('Bottom', (-170, -40), (130, 130)), image('icon_home.png'),
                           button('GameOverBattleScript.ReturnHomeButton', 'GameController')]),
    ])
    # The offer at a glance: the pie fills clockwise over a faint whole picture,
    # the seconds left beside it, and the button shows the video it costs.
    revive = card('RevivePanel', 'Defeated!', '#ff6b6b', [
        ent('ReviveTimerBack', [rect('Center', (-120, -24), (150, 150)),
                                image('icon_revive.png', '#ffffff40', blocksPointer=False)]),
        ent('ReviveTimer', [rect('Center', (-120, -24), (150, 150)),
                            image('icon_revive.png', fillMethod='Radial', fillAmount=0)]),
        ent('ReviveSeconds', [rect('Center', (100, -40), (200, 110)), label('5', 96, '#ff6b6b'),
                              {'type': 'Countdown', 'fill': 'ReviveTimer', 'seconds': 5, 'caption': 'ReviveSecondsCaption'}]),
        ent('ReviveSecondsCaption', [rect('Center', (100, 32), (220, 36)), label('seconds left', 26, '#7a72b8')]),
        ent('ReviveButton', [rect('Bottom', (0, -40), (420, 88)), image('button_green.png'),
                             button('GameControllerBattle.RevivePressButton', 'GameController')], [
            ent('ReviveVideoIcon', [rect('Left', (12, -2), (66, 66)), image('icon_advert.png', blocksPointer=False)]),
            ent('ReviveCaption', [rect('Center', (34, -2), (300, 60)), label('Revive', 36)])]),
    ])
    # Outside the revive panel: it stays on screen after the offer ends, also
    # after a revive, as the way to start the battle over. Below the pause button.
    reload = ent('ReloadButton', [rect('TopRight', (-24, 128), (96, 96)), image('icon_reload.png'),
                                  button('GameControllerBattle.ReloadCurrentLevel', 'GameController')], [
        ent('ReloadCaption', [rect('Bottom', (0, 34), (160, 30)), label('Restart', 22)])], active=False)
    return [win, {'prefab': 'PleaseWait'}, revive, reload]


def battle_rig():
    pools, pool_fields = spell_pools()
    spell_fields = dict(pool_fields)
    spell_fields.update({
        'type': 'PlayerBattle', 'fireSpellButton': 'SpellButton-1', 'iceSpellButton': 'SpellButton-2',
        'poisonSpellButton': 'SpellButton-3', 'thunderSpellButton': 'SpellButton-4',
        'canAttackFillImage': 'CastFill', 'spellImages': SPELL_ICONS, 'selectSpellImage': 'SelectedSpell',
        'selectSpellAnimator': 'SpellPanel'})
    controller = ent('GameController', [
        {'type': 'GameControllerBattle', 'cameraFollow': 'MainCamera', 'gameOverTab': 'WinPanel',
         'pleaseWait': 'PleaseWait', 'gameOverReviveTab': 'RevivePanel', 'reviveTimer': 'ReviveTimer',
         'playerObject': 'Player', 'playerBattleMovement': 'Player', 'playerBattle': 'Player',
         'reloadButtonObject': 'ReloadButton', 'reviveAudio': 'ReviveAudio', 'winnerSound': 'WinnerSound',
         'loserSound': 'LoserSound'},
        {'type': 'GameOverBattleScript', 'loadNextLevel': 2},
    ], [sound('WinnerSound', 'win_fanfare.wav'), sound('LoserSound', 'lose.wav'), sound('ReviveAudio', 'revive.wav'),
        hud()] + panels(), tag='GameController')
    hero = {'prefab': 'battle/BattlePlayer', 'components': [
        {'type': 'PlayerBattleMovement', 'gameController': 'GameController', 'floatingJoystick': 'SteeringJoystick',
         'hpObjects': ['HpIcon1', 'HpIcon2', 'HpIcon3'], 'gameOverEffect': 'HeroDownEffect',
         'reviveEffect': 'HeroReviveEffect', 'walkingSound': 'HeroSounds/Walking', 'jumpSound': 'HeroSounds/Jump',
         'hurtSound': 'HeroSounds/Hurt', 'healSound': 'HeroSounds/Heal'},
        spell_fields]}
    camera = ent('MainCamera', [
        {'type': 'Camera', 'fieldOfView': 60},
        {'type': 'AudioListener'},
        {'type': 'CameraFollow', 'followSpeed': CAMERA['follow'], 'offsetX': 0, 'offsetY': CAMERA['up'],
         'offsetZ': -CAMERA['back']},
    ], position=[0, CAMERA['up'], HERO_START_Z - CAMERA['back']], rotation=[CAMERA['pitch'], 0, 0])
    rig = ent('BattleRig', None, [
        camera,
        ent('Sun', [{'type': 'DirectionalLight', 'intensity': 1.1}], rotation=[55, -25, 0]),
        controller,
        hero,
        ent('HeroSounds', None, [sound('Walking', 'footsteps.wav', 0.5, loop=True), sound('Jump', 'jump.wav', 0.8),
                                 sound('Hurt', 'hurt.wav'), sound('Heal', 'heal.wav')]),
        burst('HeroDownEffect', '#d8d8e0', count=22, speed=3.0, lifetime=0.9, size=0.3, hide='hide_mid'),
        burst('HeroReviveEffect', '#fff2a0', count=26, speed=3.5, lifetime=0.8, gravity=-3.0, hide='hide_mid'),
        ent('HeroSpells', None, pools),
    ])
    write('prefabs/battle/BattleRig.json',
          'What every battle shares: the main camera, the light, the battle controller with its HUD, win, '
          'waiting and revive panels and reload button, the battle hero with its sounds and every pool of '
          'its spells. A battle places it once and names its enemy: {"prefab": "battle/BattleRig", '
          '"overrides": {"GameController": {"components": [{"type": "GameControllerBattle", "bossAttacks": '
          '"Boss"}]}, "Player": {"components": [{"type": "PlayerBattleMovement", "rotateTarget": "Boss"}]}}}', rig)


# ------------------------------------------------------------------ the boss
HIT_COLOURS = {'basic': '#d9b8ff', 'fire': '#ff7a2a', 'ice': '#9fe4ff', 'poison': '#7fe04a', 'thunder': '#fff06a'}


def boss_body():
    skin, dark, glow = '#5a3a8a', '#2e1d4a', '#ff5a2a'
    return ent('Body', None, [
        mesh('Legs', 'capsule', dark, (0, 0.9, 0), (1.5, 0.9, 1.2), shadow=True),
        mesh('Torso', 'capsule', skin, (0, 2.3, 0), (1.9, 1.0, 1.5), shadow=True),
        mesh('Belly', 'sphere', '#7a5aa8', (0, 2.1, 0.45), (1.3, 1.2, 0.8)),
        mesh('Head', 'sphere', skin, (0, 3.55, 0.1), 1.15),
        mesh('HornL', 'cone', '#e8dcc0', (-0.45, 4.15, 0.05), (0.28, 0.8, 0.28), rotation=(0, 0, 28)),
        mesh('HornR', 'cone', '#e8dcc0', (0.45, 4.15, 0.05), (0.28, 0.8, 0.28), rotation=(0, 0, -28)),
        mesh('EyeL', 'sphere', glow, (-0.25, 3.65, 0.6), 0.2, emission=1.0),
        mesh('EyeR', 'sphere', glow, (0.25, 3.65, 0.6), 0.2, emission=1.0),
        mesh('ArmL', 'capsule', skin, (-1.25, 2.3, 0.2), (0.5, 0.8, 0.5), rotation=(20, 0, 15)),
        mesh('ArmR', 'capsule', skin, (1.25, 2.3, 0.2), (0.5, 0.8, 0.5), rotation=(-40, 0, -15)),
        mesh('Staff', 'cylinder', '#6a4a2a', (1.45, 2.2, 0.9), (0.14, 2.4, 0.14), rotation=(60, 0, 0)),
        mesh('StaffGem', 'octahedron', glow, (1.45, 3.1, 1.45), 0.45, emission=1.0),
    ])


def fire_wall_set(n):
    segments, flames, children = [], [], []
    for i in range(8):
        x = -7.875 + 2.25 * i
        seg = f'Wall{n}Seg{i}'
        flame = f'Wall{n}Flame{i}'
        children.append(ent(seg, [{'type': 'BoxCollider', 'size': [2.2, 1.6, 0.7], 'centre': [0, 0.8, 0],
                                   'isTrigger': True}], tag='Spikes', position=[x, 0, 0]))
        children.append(ent(flame, None, [
            mesh('Base', 'box', '#b8320a', (0, 0.15, 0), (2.15, 0.3, 0.6), emission=0.8),
            mesh('TongueA', 'cone', '#ff6a1a', (-0.6, 0.75, 0), (0.7, 1.3, 0.55), emission=1.0),
            mesh('TongueB', 'cone', '#ffb02a', (0.0, 0.9, 0), (0.8, 1.6, 0.6), emission=1.0),
            mesh('TongueC', 'cone', '#ff6a1a', (0.6, 0.7, 0), (0.7, 1.2, 0.55), emission=1.0),
        ], position=[x, 0, 0]))
        segments.append(seg)
        flames.append(flame)
    return ent(f'FireWall{n}', [
        {'type': 'GroundAttack', 'bossAttacks': 'Boss'},
        {'type': 'ClipPlayer', 'clips': ['battle/fire_wall_sweep.json'], 'playOnEnable': 'FireWallSweep'},
        {'type': 'AudioSource', 'clip': 'fire_wall.wav', 'volume': 0.7, 'playOnCreate': False},
    ], children, active=False, position=[0, 0, 9.5]), segments, flames


def spin_hazard():
    arms = []
    for k in range(4):
        arms.append(ent(f'SpinArm{k}', [{'type': 'BoxCollider', 'size': [0.8, 1.0, 7.0], 'centre': [0, 0.5, 3.7],
                                         'isTrigger': True}], [
            mesh('Blade', 'box', '#ff5a1a', (0, 0.45, 3.7), (0.5, 0.5, 7.0), emission=1.0),
            mesh('Tip', 'sphere', '#ffd04a', (0, 0.5, 7.2), 0.8, emission=1.0),
        ], tag='Spikes', rotation=[0, 90 * k + 45, 0]))
    arms.append(mesh('Hub', 'cylinder', '#3a1a0a', (0, 0.2, 0), (3.2, 0.4, 3.2)))
    return ent('SpinHazard', [{'type': 'Animator', 'controller': 'spin_hazard.json'},
                              {'type': 'AudioSource', 'clip': 'trap_blade.wav', 'volume': 0.6}],
               arms, tag='Spikes', active=False, position=[0, 0, 12])


def boss_rig():
    hit_pools = {}
    boss_children = [boss_body()]
    for kind, colour in HIT_COLOURS.items():
        names = []
        for i in range(3):
            names.append(f'Boss{kind.capitalize()}Hit{i}')
            boss_children.append(burst(names[-1], colour, count=18, speed=4.5, lifetime=0.5, size=0.22,
                                       position=(0, 2.6, 1.2), shape='octahedron' if kind == 'thunder' else 'sphere'))
        hit_pools[kind + 'HitEffect'] = names
    slam = [f'GroundSlam{i}' for i in range(2)]
    spinfx = [f'SpinFx{i}' for i in range(2)]
    castfx = [f'BossCastFx{i}' for i in range(3)]
    boss_children += [burst(n, '#ffae5a', count=28, speed=6.0, spread=0.2, lifetime=0.7, size=0.35, gravity=6,
                            position=(0, 0.2, 0), hide='hide_mid') for n in slam]
    boss_children += [burst(n, '#ff5a1a', count=24, speed=5.0, spread=0.3, lifetime=0.6, size=0.3,
                            position=(0, 0.3, 0), hide='hide_mid') for n in spinfx]
    boss_children += [burst(n, '#d07aff', count=14, speed=2.5, lifetime=0.4, position=(0.8, 2.0, 2.0)) for n in castfx]
    boss_children += [
        ent('BossShield', [{'type': 'MeshRenderer', 'mesh': 'sphere', 'color': '#ff7a4a44', 'emission': 0.6},
                           {'type': 'ClipPlayer', 'clips': ['battle/flicker.json'], 'playOnCreate': 'Flicker'}],
            active=False, position=[0, 2.2, 0], scale=[4.4, 5.2, 4.4]),
        ent('BossFirePos', position=[0, 1.0, 2.3]),
        ent('Blocker', [{'type': 'BoxCollider', 'size': [1.8, 3.0, 1.8], 'centre': [0, 1.5, 0]}]),
        burst('BossDeathEffect', '#ffd34a', count=40, speed=6.0, lifetime=1.5, size=0.4, gravity=-1.0,
              position=(0, 2.5, 0), hide='hide_long'),
        sound('BossHurt', 'hurt.wav', 0.8), sound('BossDeath', 'explosion.wav'),
        sound('GroundStomp', 'fire_wall.wav'), sound('FireStomp', 'stomp.wav'), sound('BossCast', 'fireball.wav'),
        # Along the screen's top edge, above the boss's horns.
        ent('BossHpBar', [rect('Top', (0, 14), (520, 30)), image(None, '#1b1030cc')], [
            ent('BossHpFill', [rect('Stretch', (4, 4), (100, 100)),
                               image('button_red.png', fillMethod='Horizontal', fillAmount=1, blocksPointer=False)]),
            ent('BossHpCaption', [rect('Stretch', (0, 0), (100, 100)), label('Boss', 24)])], active=False),
    ]
    walls = [fire_wall_set(n) for n in (1, 2, 3)]
    spells, rbs, booms = [], [], []
    for i in range(6):
        spells.append(f'BossSpell{i}')
        booms.append(burst(f'BossSpellBoom{i}', '#c04aff', count=18, speed=4.0, lifetime=0.5, size=0.25))
    spell_entities = [ent(f'BossSpell{i}', [
        {'type': 'RigidBody', 'mass': 0.3, 'useGravity': False},
        {'type': 'SphereCollider', 'radius': 0.38, 'isTrigger': True},
        {'type': 'MeshRenderer', 'mesh': 'sphere', 'color': '#b03aff', 'emission': 1.0},
        {'type': 'EnemyProjectile', 'explosionEffect': f'BossSpellBoom{i}', 'explosionAudio': 'BossSpellHitSound',
         'bossAttacks': 'Boss', 'playerBattleMovement': None}], tag='EnemyProjectile', active=False, scale=0.75,
        position=[0, -50, 0]) for i in range(6)]
    attacks = {
        'type': 'BossAttacks', 'animator': 'Boss', 'enemyBoss': 'Boss', 'shieldObject': 'BossShield',
        'groundSlamEffect': slam, 'spinningEffect': spinfx, 'spellCastEffect': castfx,
        'gameOverEffect': 'BossDeathEffect', 'improvedSpinningAttack': 'SpinHazard', 'spinAnimator': 'SpinHazard',
        'spellCastAttack': spells, 'spellRbCastAttack': spells, 'firePos': 'BossFirePos', 'projectileSpeed': 9,
        'groundStompAudio': 'GroundStomp', 'fireStompAudio': 'FireStomp', 'spellCastAudio': 'BossCast'}
    for n, (key_p, key_c, key_e) in enumerate([('groundParentObject', 'groundFireWallsColliders', 'groundFireWallEffect'),
                                                ('groundParent02Object', 'groundFireWalls02Colliders', 'groundFireWall02Effect'),
                                                ('groundParent03Object', 'groundFireWalls03Colliders', 'groundFireWall03Effect')]):
        attacks[key_p] = f'FireWall{n + 1}'
        attacks[key_c] = walls[n][1]
        attacks[key_e] = walls[n][2]
    health = {'type': 'EnemyBoss', 'totalHp': 10, 'bossAttacks': 'Boss', 'animator': 'Boss',
              'hpImageEnemy': 'BossHpFill', 'hpImageObject': 'BossHpBar', 'hurtAudio': 'BossHurt',
              'gameOverAudio': 'BossDeath'}
    health.update(hit_pools)
    boss = ent('Boss', [
        {'type': 'BoxCollider', 'size': [3.0, 4.2, 3.0], 'centre': [0, 2.1, 0], 'isTrigger': True},
        {'type': 'Animator', 'controller': 'boss.json'},
        health, attacks, {'type': 'BossMovement'},
    ], boss_children, position=[0, 0, 12], rotation=[0, 180, 0])
    rig = ent('BossRig', None, [boss] + [w[0] for w in walls] + [spin_hazard()] +
              [ent('BossSpells', None, spell_entities + booms + [sound('BossSpellHitSound', 'explosion.wav', 0.8)])])
    write('prefabs/battle/BossRig.json',
          'The boss with its body, shield, HP bar, every effect pool and its sounds, the three fire-wall sets of '
          'eight segments tagged "Spikes" that sweep the arena, the spin hazard and the pooled spell projectiles. '
          'A battle gives the boss its controller, its target and its strength: {"prefab": "battle/BossRig", '
          '"overrides": {"Boss": {"components": [{"type": "EnemyBoss", "totalHp": 15, "gameController": '
          '"GameController"}, {"type": "BossAttacks", "gameController": "GameController", "projectileSpeed": 11}, '
          '{"type": "BossMovement", "rotateTarget": "Player"}]}}}', rig)


# ------------------------------------------------------------------ the minion
def minion():
    body = ent('Body', None, [
        mesh('Cloak', 'cone', '#3a2a5a', (0, 0.55, 0), (0.9, 1.1, 0.9), shadow=True),
        mesh('Head', 'sphere', '#6a4aa0', (0, 1.25, 0), 0.62),
        mesh('EyeL', 'sphere', '#7affd8', (-0.13, 1.3, 0.27), 0.11, emission=1.0),
        mesh('EyeR', 'sphere', '#7affd8', (0.13, 1.3, 0.27), 0.11, emission=1.0),
        mesh('HornL', 'cone', '#d8c8a8', (-0.2, 1.58, 0), (0.12, 0.3, 0.12), rotation=(0, 0, 25)),
        mesh('HornR', 'cone', '#d8c8a8', (0.2, 1.58, 0), (0.12, 0.3, 0.12), rotation=(0, 0, -25)),
        mesh('Orb', 'sphere', '#7affd8', (0.35, 0.95, 0.35), 0.22, emission=1.0),
    ], position=[0, -0.8, 0])
    hit = {}
    children = [body]
    for kind, colour in HIT_COLOURS.items():
        names = [f'Minion{kind.capitalize()}Hit{i}' for i in range(2)]
        children += [burst(n, colour, count=12, speed=3.0, lifetime=0.45) for n in names]
        hit[kind + 'HitEffect'] = names
    spells = []
    for i in range(2):
        spells.append(f'MinionSpell{i}')
        children.append(ent(f'MinionSpell{i}', [
            {'type': 'RigidBody', 'mass': 0.2, 'useGravity': False},
            {'type': 'SphereCollider', 'radius': 0.3, 'isTrigger': True},
            {'type': 'MeshRenderer', 'mesh': 'sphere', 'color': '#4affc8', 'emission': 1.0},
            {'type': 'SmallProjectileEnemy', 'explosionEffect': f'MinionSpellBoom{i}',
             'explosionAudio': 'MinionSpellHit', 'smallEnemyControler': 'Minion'}],
            tag='EnemyProjectile', active=False, scale=0.6, position=[0, 0.2, 0.9]))
        children.append(burst(f'MinionSpellBoom{i}', '#4affc8', count=12, speed=3.0, lifetime=0.4))
    children += [
        ent('MinionShield', [{'type': 'MeshRenderer', 'mesh': 'sphere', 'color': '#7affd844', 'emission': 0.5}],
            active=False, position=[0, 0.1, 0], scale=1.9),
        ent('MinionFirePos', position=[0, 0.2, 0.95]),
        ent('MinionHpBar', [{'type': 'Image', 'fillAmount': 1}, {'type': 'WorldFillBar', 'fill': 'MinionHpFill',
                                                                'width': 1.0}], [
            mesh('MinionHpBack', 'box', '#1b1030', (0, 0, 0.02), (1.04, 0.16, 0.04)),
            mesh('MinionHpFill', 'box', '#e8304a', (0, 0, 0), (1.0, 0.12, 0.05), emission=0.6),
        ], active=False, position=[0, 1.25, 0]),
        burst('MinionDeathEffect', '#b89aff', count=24, speed=3.5, lifetime=0.9, size=0.25, hide='hide_mid'),
        sound('MinionDeath', 'poof.wav'), sound('MinionHurt', 'hurt.wav', 0.6), sound('MinionCast', 'fireball.wav', 0.6),
        sound('MinionSpellHit', 'explosion.wav', 0.7),
    ]
    controller = {'type': 'SmallEnemyControler', 'animator': 'Minion', 'speed': 1.5, 'xMin': -6.5, 'xMax': 6.5,
                  'firePos': 'MinionFirePos', 'spellCastAttack': spells, 'spellRbCastAttack': spells,
                  'projectileSpeed': 6, 'hpImageObject': 'MinionHpBar', 'hpImageEnemy': 'MinionHpBar', 'totalHp': 2,
                  'gameOverEffect': 'MinionDeathEffect', 'shieldObject': 'MinionShield', 'gameOverAudio': 'MinionDeath',
                  'hurtAudio': 'MinionHurt', 'spellCastAudio': 'MinionCast'}
    controller.update(hit)
    m = ent('Minion', [
        {'type': 'BoxCollider', 'size': [1.2, 1.8, 1.2], 'centre': [0, 0.1, 0], 'isTrigger': True},
        {'type': 'Animator', 'controller': 'minion.json'},
        controller,
    ], children, position=[0, 3, 0], rotation=[0, 180, 0])
    write('prefabs/battle/Minion.json',
          'A minion: a hooded imp that walks its lane facing the hero, with its HP bar, shield, hit effects and '
          'two pooled spells. The spawner clones it; a battle places the first three.', m)


# ------------------------------------------------------------------ arenas
def arena(kind):
    boss = kind == 'boss'
    top = 0.0 if boss else MINION_FLOOR
    floor_colour, rim = ('#5a4238', '#3a2a24') if boss else ('#8a9aa8', '#56606e')
    parts = [
        ent('Floor', [{'type': 'BoxCollider', 'size': [1, 1, 1]},
                      {'type': 'MeshRenderer', 'mesh': 'box', 'color': floor_colour, 'shadow': False}],
            position=[0, top - 0.5, 3.5], scale=[19, 1, 27]),
    ]
    # Walls that catch every spell that misses.
    # The front wall is low, so the camera behind the hero sees over it.
    for name, pos, size in [('WallBack', (0, top + 2, 17.5), (20, 4, 1)), ('WallFront', (0, top + 0.6, -10.5), (20, 1.2, 1)),
                            ('WallLeft', (-10, top + 2, 3.5), (1, 4, 28)), ('WallRight', (10, top + 2, 3.5), (1, 4, 28))]:
        parts.append(ent(name, [{'type': 'BoxCollider', 'size': [1, 1, 1]},
                                {'type': 'MeshRenderer', 'mesh': 'box', 'color': rim}], position=list(pos),
                         scale=list(size)))
    deco = []
    for i, (x, z) in enumerate([(-8.6, 16), (8.6, 16), (-8.6, -9), (8.6, -9), (-8.6, 3.5), (8.6, 3.5)]):
        deco.append(mesh(f'Pillar{i}', 'cylinder', rim, (x, top + 2.5, z), (1.2, 5.0, 1.2), shadow=True))
        deco.append(mesh(f'Brazier{i}', 'sphere', '#ff8a2a' if boss else '#7affd8', (x, top + 5.3, z), 0.7,
                         emission=1.0))
    if boss:
        for i, (x, z, s) in enumerate([(-14, 6, 8), (14, 0, 9), (0, 24, 12), (-13, 20, 6), (13, 18, 7)]):
            deco.append(mesh(f'Lava{i}', 'box', '#ff4a0a', (x, -0.9, z), (s, 0.2, s), emission=1.0))
        deco.append(mesh('Dais', 'cylinder', '#4a3228', (0, 0.05, 12), (5.5, 0.1, 5.5)))
    else:
        deco.append(mesh('Stage', 'box', '#6a7888', (0, MINION_FLOOR / 2 - 0.5, 3.5), (19.5, MINION_FLOOR - 1, 27.5)))
        for i, z in enumerate([8, 11, 14]):
            deco.append(mesh(f'LaneMark{i}', 'box', '#a8b8c8', (0, top + 0.01, z), (14, 0.02, 0.25)))
        parts.append(ent('Fence', [{'type': 'BoxCollider', 'size': [1, 1, 1]},
                                   {'type': 'MeshRenderer', 'mesh': 'box', 'color': '#c8a868'}],
                         position=[0, top + 0.3, 5.2], scale=[19, 0.6, 0.4]))
    sound_bed = sound('ArenaSound', 'arena_lava.wav' if boss else 'arena_wind.wav', 0.35, loop=True, play=True)
    write(f'prefabs/battle/{"Boss" if boss else "Minion"}Arena.json',
          ('The boss arena: a stone floor above lava, walls that catch stray spells, pillars with braziers and '
           'the bed of lava sound.' if boss else
           'The minion arena: a raised stage with three lanes behind a low fence, walls that catch stray spells, '
           'pillars with braziers and the wind.'),
          ent(f'{"Boss" if boss else "Minion"}Arena', None, parts + deco + [sound_bed]))


# ------------------------------------------------------------------ scenes
def scene(n, b):
    boss = b['kind'] == 'boss'
    top = 0.0 if boss else MINION_FLOOR
    nxt = n + 1
    rig = {'prefab': 'battle/BattleRig', 'overrides': {
        'GameController': {'components': [
            {'type': 'GameControllerBattle', 'bossAttacks': 'Boss' if boss else None, 'isSoloEnemy': boss},
            {'type': 'GameOverBattleScript', 'loadNextLevel': nxt}]},
        'Player': {'position': [0, top, HERO_START_Z], 'components': [
            {'type': 'PlayerBattleMovement', 'rotateTarget': 'Boss' if boss else 'AimPoint'}]},
        'MainCamera': {'position': [0, top + CAMERA['up'], HERO_START_Z - CAMERA['back']],
                       'components': [{'type': 'Camera', 'clearColor': b['sky'][0], 'skyColor': b['sky'][1]}]},
        'BattleTitle': {'components': [{'type': 'Label', 'text': b['title']}]},
        'BattleHud': {'components': [{'type': 'BattleGoal', 'boss' if boss else 'spawner': 'Boss' if boss else 'SpawnController'}]},
    }}
    entities = [rig, {'prefab': f'battle/{"Boss" if boss else "Minion"}Arena'},
                sound('Music', b['music'], 0.55, loop=True, music=True, play=True)]
    if boss:
        entities.append({'prefab': 'battle/BossRig', 'overrides': {
            'Boss': {'components': [
                {'type': 'EnemyBoss', 'totalHp': b['hp'], 'gameController': 'GameController'},
                {'type': 'BossAttacks', 'gameController': 'GameController', 'projectileSpeed': b['bossSpell']},
                {'type': 'BossMovement', 'rotateTarget': 'Player'}]},
            **{f'BossSpell{i}': {'components': [{'type': 'EnemyProjectile', 'playerBattleMovement': 'Player'}]}
               for i in range(6)}}})
        notes = f'the boss with {b["hp"]} hit points, spells at {b["bossSpell"]} units a second'
    else:
        minion_values = {'type': 'SmallEnemyControler', 'totalHp': b['minionHp'], 'speed': b['minionSpeed'],
                         'projectileSpeed': b['minionSpell']}
        entities.append(ent('AimPoint', position=[0, top + 1.1, 300]))
        fx = [burst(f'SpawnFx{i}', '#b89aff', count=26, speed=2.5, spread=0.4, lifetime=0.6, size=0.25, gravity=-4,
                    hide='hide_mid') for i in range(6)]
        entities.append(ent('SpawnController', [{
            'type': 'EnemySpawnCount', 'respawnNewEnemiesTimesAmount': b['wave'], 'gameControllerBattle': 'GameController',
            'goalDefeatedEnemies': b['goal'], 'xMin': -6, 'xMax': 6, 'zPos01': 8, 'zPos02': 11, 'zPos03': 14,
            'enemyObject': f'battle/Minion-{n}', 'spawnVFX': [f'SpawnFx{i}' for i in range(6)]}], fx,
            tag='SpawnController'))
        for i, (x, z) in enumerate([(-3, 8), (2, 11), (-1, 14)]):
            entities.append({'prefab': f'battle/Minion-{n}', 'name': 'Minion', 'position': [x, 3, z]})
        write(f'prefabs/battle/Minion-{n}.json', f'The minion of {b["title"]}: {b["minionHp"]} hit points, '
              f'walking at {b["minionSpeed"]}, spells at {b["minionSpell"]} units a second.',
              {'prefab': 'battle/Minion', 'components': [minion_values]})
        notes = (f'minion waves: the first three placed, then waves of {b["wave"]}; {b["goal"]} defeats win; '
                 f'minions of {b["minionHp"]} hit points')
    header = (f'{b["title"]}: {notes}. The hero starts with 3 hit points. Next battle: Battle-{nxt}'
              + (' (none: the button leads home).' if n == 6 else '.'))
    write(f'scenes/Battle-{n}.json', header, {'entities': entities})


if __name__ == '__main__':
    battle_player()
    battle_rig()
    boss_rig()
    minion()
    arena('boss')
    arena('minions')
    for number, battle in BATTLES.items():
        scene(number, battle)
