"""What the hero fights: the boss and its attacks, the minion, and the two
arenas they fight in."""
from scene_json import burst, ent, image, label, mesh, rect, sound, write

MINION_FLOOR = 2.2  # the minion arenas' floor top; minions stand with their centre at 3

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
