#!/usr/bin/env python3
"""Writes the battle prefabs (assets/prefabs/battle/) and the six battle scenes
(assets/scenes/Battle-1..6.json). The pools, fire-wall sets and HUD rows are
long and regular, so they are generated; the generated files are committed.

    python3 tools/battlegen/battlegen.py [assets dir]

Battle set-up (hit points, speeds, goals, waves) lives in BATTLES below; the
hero and the rig every battle places (and the camera over the hero) are in
battle_rig.py, the boss, the minion and the arenas in battle_foes.py, the
scene-file pieces in scene_json.py."""
import battle_foes
import battle_rig
from battle_foes import MINION_FLOOR
from battle_rig import CAMERA, HERO_START_Z
from scene_json import burst, ent, sound, write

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
    battle_rig.battle_player()
    battle_rig.battle_rig()
    battle_foes.boss_rig()
    battle_foes.minion()
    battle_foes.arena('boss')
    battle_foes.arena('minions')
    for number, battle in BATTLES.items():
        scene(number, battle)
