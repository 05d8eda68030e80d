"""The battle hero and the rig every battle places: the controller, the
spell pools, the HUD, the win and game-over panels, the hero and the camera."""
from scene_json import burst, button, ent, image, label, read_prefab, rect, sound, write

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
