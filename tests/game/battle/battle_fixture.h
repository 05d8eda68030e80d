// A battle built in code: the battle controller with its panels and sounds,
// the hero (movement, health and spells, each spell with pools of three), and
// either a boss with its attack component, fire-wall sets of seven segments,
// a spin hazard and pools, or a spawner with three minions and a minion
// template. It runs on a real Runtime with the in-memory store, the scripted
// advert network, the silent sound backend and the animation library (the
// boss and minion state machines of assets/anim), and captures the trace.
// Clips are not played by the tests: an animation event is a direct call.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/trace_lines.h"
#include "engine/ads/scripted_ad_network.h"
#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/scene/entity.h"
#include "engine/scene/runtime.h"
#include "engine/scene/scene.h"
#include "engine/scene/template.h"
#include "engine/store/store.h"
#include "engine/ui/ui.h"
#include "game/battle/boss_attacks.h"
#include "game/battle/boss_movement.h"
#include "game/battle/enemy_boss.h"
#include "game/battle/enemy_projectile.h"
#include "game/battle/enemy_spawn_count.h"
#include "game/battle/game_controller_battle.h"
#include "game/battle/game_over_battle_script.h"
#include "game/battle/ground_attack.h"
#include "game/battle/player_battle.h"
#include "game/battle/player_battle_movement.h"
#include "game/battle/player_projectile.h"
#include "game/battle/small_enemy_controler.h"
#include "game/battle/small_projectile_enemy.h"
#include "game/game.h"
#include "game/level/camera_follow.h"

namespace battlefx {

// A template built by a function (the minion of a code-built battle).
class FnTemplate : public engine::Template {
public:
    using Fn = std::function<engine::Entity&(engine::Scene&, const glm::vec3&)>;
    explicit FnTemplate(Fn fn) : fn_(std::move(fn)) {}
    const std::string& Name() const override { return name_; }
    glm::quat OwnRotation() const override { return glm::quat(1, 0, 0, 0); }
    // Runs the function to build at `at`, then sets `rot` over whatever rotation the function
    // gave. The entity returned belongs to the scene.
    engine::Entity& Build(engine::Scene& s, const glm::vec3& at, const glm::quat& rot) const override {
        engine::Entity& e = fn_(s, at);
        e.SetRotation(rot);
        return e;
    }

private:
    std::string name_ = "Minion";
    Fn fn_;
};

// What a test may vary before Load. `boss` picks the branch in Source::Build: with it, bossHp is
// the one enemy field that counts; without it, goal, waveSize and the minion fields count and
// bossHp is ignored. heroHp is used in both. The defaults give a boss with 10 health against a
// hero with 3.
struct Layout {
    bool boss = true;
    int32_t bossHp = 10;
    int32_t heroHp = 3;
    int32_t goal = 5;
    int32_t waveSize = 2;
    float minionXMin = -6.0f, minionXMax = 6.0f;
    int32_t minionHp = 1;
    // Runs last, while the scene is still building.
    std::function<void(engine::Scene&)> extra;
};

inline engine::ComponentRef<engine::AudioSource> Sound(engine::Scene& s, engine::Entity& parent, const std::string& name,
                                                       const char* clip = "explosion.wav") {
    auto& src = s.CreateEntity(name, &parent).Add<engine::AudioSource>();
    src.clip.path = clip;
    return &src;
}

// `n` hidden entities named NAME0.. under `parent`.
inline std::vector<engine::EntityRef> Pool(engine::Scene& s, engine::Entity& parent, const std::string& name, int n = 3) {
    std::vector<engine::EntityRef> out;
    for (int i = 0; i < n; ++i) {
        engine::Entity& e = s.CreateEntity(name + std::to_string(i), &parent);
        e.SetActive(false);
        out.push_back(&e);
    }
    return out;
}

// Owns the runtime, the services and the trace of one test. The usual order is to construct it,
// Load a layout, advance with Frames or Seconds, and then read state through the accessors or the
// captured trace. The accessors need a loaded scene.
class Battle {
public:
    // Declared first because ui and ads are built from it; input and silence likewise come before
    // ui and audio. Members are destroyed in reverse order, so the runtime goes last.
    engine::Runtime runtime;
    engine::MemoryStore store;
    engine::InputState input;
    engine::Ui ui{runtime, input};
    engine::ScriptedAdNetwork ads{runtime};
    engine::SilentAudioBackend silence;
    engine::AudioSystem audio{silence, SHARDHOP_ASSET_DIR};
    // Event-free state machines with the real parameters (tests/game/battle/data/anim).
    engine::AnimationLibrary animations{SHARDHOP_TEST_DATA};
    std::vector<std::string> log;
    std::vector<std::string> loads;

    explicit Battle(uint64_t seed = 1) : runtime(seed) {
        game::RegisterGameComponents(runtime.Registry());
        runtime.Provide<engine::KeyValueStore>(&store);
        runtime.Provide(&audio);
        runtime.Provide(&animations);
        runtime.Provide(&input);
        runtime.Provide(&ui);
        runtime.Provide<engine::AdService>(&ads);
        runtime.AddSystem(&ui);
        runtime.AddSystem(&ads);
        runtime.AddSystem(&audio);
        runtime.SetSceneSource(&source_);
        runtime.Log().AddSink([this](std::string_view l) { log.emplace_back(l); });
        runtime.onSceneLoaded = [this](const std::string& n) { loads.push_back(n); };
        // The stream grows its own buffer and brings traceText_ and traceSize_ up to date only on
        // a flush or close, which is why Trace() flushes before it reads.
        traceFile_ = open_memstream(&traceText_, &traceSize_);
        runtime.GetTrace().Attach(traceFile_);
    }
    ~Battle() {
        // Shut down first, while the trace, the log sink and source_ are still there for the
        // runtime to use. Then the trace is detached before its file is closed, and the buffer is
        // freed only after fclose, which may still write to it.
        runtime.Shutdown();
        runtime.GetTrace().Attach(nullptr);
        std::fclose(traceFile_);
        std::free(traceText_);
    }

    void Load(Layout layout, const std::string& name = "Battle-1") {
        // The layout has to be in place before LoadScene, since Source::Build reads it. It stays
        // there, so a scene loaded later, such as a restart of the battle, is built from the same
        // layout.
        source_.layout = std::move(layout);
        runtime.LoadScene(name);
    }
    void Frames(int n, float fps = 60.0f) {
        for (int i = 0; i < n; ++i) runtime.Frame(1.0f / fps);
    }
    // Rounds to the nearest frame instead of cutting off: 0.33 s at 60 fps is 19.8 frames and
    // becomes 20, where a plain cast would give 19.
    void Seconds(double s, float fps = 60.0f) { Frames(static_cast<int>(s * fps + 0.5), fps); }
    double Now() { return runtime.Clock().Time(); }

    engine::Scene& Scene() { return runtime.GetScene(); }
    engine::Entity& Named(const std::string& name) {
        engine::Entity* e = Scene().FindByUniqueName(name);
        // A wrong name fails the test with that name in the message, rather than through a null
        // pointer. Lookup goes by unique name, so the second of two minions is Minion#2.
        if (!e) throw std::runtime_error("no entity " + name);
        return *e;
    }
    bool Shown(const std::string& name) { return Named(name).ActiveSelf(); }
    // This and the accessors below look their entity up anew on each call, so they follow a
    // reload, while a reference kept by a test would still point into the old scene. Boss() and
    // Attacks() throw in a minion battle and Spawner() throws in a boss battle, unless
    // Layout::extra adds the entity.
    game::GameControllerBattle& Gc() { return *Named("GameController").Get<game::GameControllerBattle>(); }
    engine::Entity& Hero() { return Named("Player"); }
    game::PlayerBattleMovement& Move() { return *Hero().Get<game::PlayerBattleMovement>(); }
    game::PlayerBattle& Spells() { return *Hero().Get<game::PlayerBattle>(); }
    game::EnemyBoss& Boss() { return *Named("Boss").Get<game::EnemyBoss>(); }
    game::BossAttacks& Attacks() { return *Named("Boss").Get<game::BossAttacks>(); }
    game::EnemySpawnCount& Spawner() { return *Named("SpawnController").Get<game::EnemySpawnCount>(); }
    bool Playing(const std::string& sound) { return Named(sound).Get<engine::AudioSource>()->IsPlaying(); }

    // A tagged volume that touches `who` (its contact handler runs at once).
    void Touch(engine::Entity& who, const char* tag, int32_t spellNumber = 0) {
        // The volume gets no collider or position: the contact is sent by hand, so no physics step
        // is involved.
        engine::Entity& v = Scene().CreateEntity(std::string("Touch-") + tag);
        v.SetTag(tag);
        // The number goes in before the contact is sent, so that the handler can read it. For
        // other tags spellNumber is unused.
        if (std::string(tag) == "PlayerProjectile") v.Add<game::PlayerProjectile>().projectileNumber = spellNumber;
        who.SendTriggerEnter(v);
        Scene().Remove(v);
    }

    std::vector<std::string> Trace(std::initializer_list<std::string> parts) {
        std::fflush(traceFile_);
        return test_support::MatchingLines(std::string_view(traceText_, traceSize_), parts);
    }
    int LogCount(std::string_view text) const {
        int n = 0;
        for (const auto& l : log) n += l.find(text) != std::string::npos;
        return n;
    }

private:
    // Builds a battle from the stored layout whatever name is asked for, Start included; the name
    // matters only to Exists.
    struct Source : engine::SceneSource {
        Layout layout;
        void Build(engine::Scene& s, const std::string& name) override;
        bool Exists(const std::string& name) const override {
            // The whole `||` is the condition of the `?:`. Start and names that begin with Battle-
            // exist, except Battle-7, so a step past Battle-6 finds no scene; a name such as Menu
            // gives false. rfind with position 0 matches only at the beginning of the name.
            return name == "Start" || name.rfind("Battle-", 0) == 0 ? name != "Battle-7" : false;
        }
    };
    Source source_;
    std::FILE* traceFile_ = nullptr;
    char* traceText_ = nullptr;
    size_t traceSize_ = 0;
};

// One minion under `parent` (or at the root) with pools of two, on lane `z`.
inline game::SmallEnemyControler& BuildMinion(engine::Scene& s, const Layout& l, const std::string& name,
                                              glm::vec3 at) {
    // Made at the root, with its effects, shots and sounds as children, so that they belong to
    // this minion alone. The scene owns them all, and the caller gets a reference to the
    // controller component.
    engine::Entity& m = s.CreateEntity(name);
    m.SetPosition(at);
    auto& anim = m.Add<engine::Animator>();
    anim.controller.path = "minion.json";
    auto& c = m.Add<game::SmallEnemyControler>();
    c.animator = &anim;
    c.xMin = l.minionXMin;
    c.xMax = l.minionXMax;
    c.totalHp = l.minionHp;
    c.hpImageObject = &s.CreateEntity("HpBar", &m);
    c.hpImageEnemy = &c.hpImageObject->Add<engine::Image>();
    c.gameOverEffect = &s.CreateEntity("DeathEffect", &m);
    c.gameOverEffect->SetActive(false);
    c.shieldObject = &s.CreateEntity("Shield", &m);
    c.shieldObject->SetActive(false);
    c.firePos = &s.CreateEntity("FirePos", &m);
    c.basicHitEffect = Pool(s, m, "BasicHit", 2);
    c.fireHitEffect = Pool(s, m, "FireHit", 2);
    c.iceHitEffect = Pool(s, m, "IceHit", 2);
    c.poisonHitEffect = Pool(s, m, "PoisonHit", 2);
    c.thunderHitEffect = Pool(s, m, "ThunderHit", 2);
    for (int i = 0; i < 2; ++i) {
        engine::Entity& shot = s.CreateEntity("MinionSpell" + std::to_string(i), &m);
        shot.SetActive(false);
        auto& p = shot.Add<game::SmallProjectileEnemy>();
        p.smallEnemyControler = &c;
        p.explosionEffect = &s.CreateEntity("MinionSpellBoom", &m);
        p.explosionEffect->SetActive(false);
        c.spellCastAttack.push_back(&shot);
        // An empty entry beside each shot keeps this list as long as spellCastAttack, so that one
        // index fits both.
        c.spellRbCastAttack.push_back({});
    }
    c.gameOverAudio = Sound(s, m, "MinionDeath");
    c.hurtAudio = Sound(s, m, "MinionHurt", "hurt.wav");
    c.spellCastAudio = Sound(s, m, "MinionCast", "fireball.wav");
    return c;
}

// Wires the scene in order of need: the controller, its panels and the camera, then the hero, and
// the enemies last, since the boss parts point at both controller and hero. The controller's own
// fields are filled in as their targets come into being, so `gc` is complete only once the enemy
// branch has run.
inline void Battle::Source::Build(engine::Scene& s, const std::string&) {
    const Layout& l = layout;
    engine::Entity& ctrl = s.CreateEntity("GameController");
    auto& gc = ctrl.Add<game::GameControllerBattle>();
    gc.winnerSound = Sound(s, ctrl, "WinnerSound", "win_fanfare.wav");
    gc.loserSound = Sound(s, ctrl, "LoserSound", "lose.wav");
    gc.reviveAudio = Sound(s, ctrl, "ReviveAudio", "revive.wav");
    engine::Entity& win = s.CreateEntity("WinPanel");
    win.SetActive(false);
    gc.gameOverTab = &win;
    for (const char* b : {"NextBattleButton", "ReplayButton", "HomeButton"}) {
        engine::Entity& e = s.CreateEntity(b, &win);
        e.Add<game::GameOverBattleScript>();
    }
    engine::Entity& wait = s.CreateEntity("PleaseWait");
    wait.SetActive(false);
    gc.pleaseWait = &wait;
    engine::Entity& revive = s.CreateEntity("RevivePanel");
    revive.SetActive(false);
    gc.gameOverReviveTab = &revive;
    gc.reviveTimer = &s.CreateEntity("ReviveTimer", &revive).Add<engine::Image>();
    // Outside the revive panel, so a revive that hides the panel leaves it.
    engine::Entity& reload = s.CreateEntity("ReloadButton");
    gc.reloadButtonObject = &reload;

    engine::Entity& camera = s.CreateEntity("MainCamera");
    camera.Add<engine::AudioListener>();
    gc.cameraFollow = &camera.Add<game::CameraFollow>();

    engine::Entity& hud = s.CreateEntity("BattleHud");
    auto& stick = s.CreateEntity("Joystick", &hud).Add<engine::Joystick>();
    engine::Entity& hero = s.CreateEntity("Player");
    hero.SetTag("Player");
    auto& move = hero.Add<game::PlayerBattleMovement>();
    move.gameController = &gc;
    move.totalHp = l.heroHp;
    move.floatingJoystick = &stick;
    // There are three icons whatever heroHp says; a layout with more health does not get more of
    // them.
    for (int i = 0; i < 3; ++i) move.hpObjects.push_back(&s.CreateEntity("HpIcon" + std::to_string(i + 1), &hud));
    move.shieldObject = &s.CreateEntity("HeroShield", &hero);
    move.shieldObject->SetActive(false);
    // The three tables share one index, so a name, its model and its jump puff stay together. The
    // two pointer tables hold addresses of fields of `move`, and writing through them sets the
    // component. Index 3 puts entity Knight in knightObject and JumpVFXKnight in jumpVFXKnight.
    const char* outfits[6] = {"Red", "Bat", "Druid", "Knight", "Werewolf", "Wizard"};
    engine::EntityRef* models[6] = {&move.redObject, &move.batObject, &move.druidObject, &move.knightObject,
                                    &move.werewolfObject, &move.wizardObject};
    engine::EntityRef* puffs[6] = {&move.jumpVFXRedPlayer, &move.jumpVFXBat, &move.jumpVFXDruid,
                                   &move.jumpVFXKnight, &move.jumpVFXWerewolf, &move.jumpVFXWizard};
    for (int i = 0; i < 6; ++i) {
        *models[i] = &s.CreateEntity(outfits[i], &hero);
        *puffs[i] = &s.CreateEntity(std::string("JumpVFX") + outfits[i], &hero);
        (*puffs[i])->SetActive(false);
    }
    move.footSteps = &s.CreateEntity("FootSteps", &hero);
    for (engine::EntityRef* e : {&move.minusHpEffect, &move.healEffect, &move.gameOverEffect, &move.reviveEffect}) {
        // Counts on through all builds in the process. Four effects are made per build, so `% 4`
        // begins at 0 each time: minusHpEffect is HeroEffect0 in every scene and reviveEffect is
        // HeroEffect3.
        static int k = 0;
        *e = &s.CreateEntity("HeroEffect" + std::to_string(k++ % 4));
        (*e)->SetActive(false);
    }
    engine::Entity& heroSounds = s.CreateEntity("HeroSounds");
    move.walkingSound = Sound(s, heroSounds, "Walking", "footsteps.wav");
    move.jumpSound = Sound(s, heroSounds, "Jump", "jump.wav");
    move.hurtSound = Sound(s, heroSounds, "Hurt", "hurt.wav");
    move.healSound = Sound(s, heroSounds, "Heal", "heal.wav");
    gc.playerObject = &hero;
    gc.playerBattleMovement = &move;

    auto& spells = hero.Add<game::PlayerBattle>();
    gc.playerBattle = &spells;
    engine::Entity& shots = s.CreateEntity("HeroSpells");
    static const char* kinds[8] = {"Basic", "Fire", "Ice", "Poison", "Thunder", "Z1", "Z2", "Z3"};
    // The loop number is the spell number. PoolsOf(n) hands out pointers to the component's own
    // lists, so filling them here fills `spells`. Number 1 gives FireSpell0 to FireSpell2,
    // FireCast0 to FireCast2 and the picture spell_Fire.png.
    for (int32_t n = 0; n < 8; ++n) {
        game::PlayerBattle::SpellPools p = spells.PoolsOf(n);
        *p.projectiles = Pool(s, shots, std::string(kinds[n]) + "Spell");
        *p.castEffects = Pool(s, shots, std::string(kinds[n]) + "Cast");
        // The pointers to the cast sounds and the select sound may be null for a spell, and then
        // there is nothing to fill.
        if (p.castSounds)
            for (int i = 0; i < 3; ++i)
                p.castSounds->push_back(Sound(s, shots, std::string(kinds[n]) + "CastSound" + std::to_string(i)));
        if (p.selectSound) *p.selectSound = Sound(s, shots, std::string(kinds[n]) + "Select", "spell_select.wav");
        spells.spellImages.push_back(engine::Picture{{std::string("spell_") + kinds[n] + ".png"}});
    }
    // The number in a button's name is the spell number: SpellButton-1 belongs to Fire and
    // SpellButton-4 to Thunder. Basic gets no button here.
    spells.fireSpellButton = &s.CreateEntity("SpellButton-1", &hud);
    spells.iceSpellButton = &s.CreateEntity("SpellButton-2", &hud);
    spells.poisonSpellButton = &s.CreateEntity("SpellButton-3", &hud);
    spells.thunderSpellButton = &s.CreateEntity("SpellButton-4", &hud);
    spells.canAttackFillImage = &s.CreateEntity("CastFill", &hud).Add<engine::Image>();
    spells.selectSpellImage = &s.CreateEntity("SelectedSpell", &hud).Add<engine::Image>();
    auto& panel = s.CreateEntity("SpellPanel", &hud).Add<engine::Animator>();
    panel.controller.path = "spell_panel.json";
    spells.selectSpellAnimator = &panel;
    spells.firePos = &s.CreateEntity("FirePos", &hero);
    // A child of the hero, so it turns with him: 1 up and 0.8 along his own z axis. Cast effects
    // use the same entity.
    spells.firePos->SetLocalPosition(glm::vec3(0.0f, 1.0f, 0.8f));
    spells.castEffectPos = spells.firePos;

    if (l.boss) {
        engine::Entity& b = s.CreateEntity("Boss");
        b.SetPosition(glm::vec3(0.0f, 0.0f, 12.0f));
        auto& anim = b.Add<engine::Animator>();
        anim.controller.path = "boss.json";
        auto& health = b.Add<game::EnemyBoss>();
        auto& attacks = b.Add<game::BossAttacks>();
        b.Add<game::BossMovement>().rotateTarget = &hero;
        move.rotateTarget = &b;
        health.totalHp = l.bossHp;
        health.gameController = &gc;
        health.bossAttacks = &attacks;
        health.animator = &anim;
        health.hpImageObject = &s.CreateEntity("BossHpBar", &b);
        health.hpImageEnemy = &health.hpImageObject->Add<engine::Image>();
        health.basicHitEffect = Pool(s, b, "BossBasicHit");
        health.fireHitEffect = Pool(s, b, "BossFireHit");
        health.iceHitEffect = Pool(s, b, "BossIceHit");
        health.poisonHitEffect = Pool(s, b, "BossPoisonHit");
        health.thunderHitEffect = Pool(s, b, "BossThunderHit");
        health.hurtAudio = Sound(s, b, "BossHurt", "hurt.wav");
        health.gameOverAudio = Sound(s, b, "BossDeath");
        attacks.animator = &anim;
        attacks.gameController = &gc;
        attacks.enemyBoss = &health;
        attacks.shieldObject = &s.CreateEntity("BossShield", &b);
        attacks.shieldObject->SetActive(false);
        attacks.groundSlamEffect = Pool(s, b, "Slam");
        attacks.spinningEffect = Pool(s, b, "SpinFx");
        attacks.spellCastEffect = Pool(s, b, "CastFx");
        attacks.gameOverEffect = &s.CreateEntity("BossDeathEffect", &b);
        attacks.gameOverEffect->SetActive(false);
        // Tables for the three wall sets, again by one index: the parent, segments and effects of
        // set w go into the fields listed at w. Set 0 is FireWall1.
        engine::EntityRef* parents[3] = {&attacks.groundParentObject, &attacks.groundParent02Object,
                                         &attacks.groundParent03Object};
        std::vector<engine::EntityRef>* segs[3] = {&attacks.groundFireWallsColliders,
                                                   &attacks.groundFireWalls02Colliders,
                                                   &attacks.groundFireWalls03Colliders};
        std::vector<engine::EntityRef>* fx[3] = {&attacks.groundFireWallEffect, &attacks.groundFireWall02Effect,
                                                 &attacks.groundFireWall03Effect};
        for (int w = 0; w < 3; ++w) {
            engine::Entity& set = s.CreateEntity("FireWall" + std::to_string(w + 1));
            set.SetActive(false);
            set.Add<game::GroundAttack>().bossAttacks = &attacks;
            *parents[w] = &set;
            for (int i = 0; i < 8; ++i) {
                engine::Entity& seg = s.CreateEntity("Wall" + std::to_string(w + 1) + "Seg" + std::to_string(i), &set);
                seg.SetTag("Spikes");
                // Segment and effect i are pushed in the same pass, so they have the same index in
                // both lists: w = 1 and i = 4 give Wall2Seg4 and Wall2Fx4, both at index 4 of the
                // second set.
                segs[w]->push_back(&seg);
                fx[w]->push_back(&s.CreateEntity("Wall" + std::to_string(w + 1) + "Fx" + std::to_string(i), &set));
            }
        }
        // Made at the root and not under the boss, so its place does not depend on his. It carries
        // the tag Spikes like the wall segments, so a handler that goes by the tag treats both
        // alike.
        engine::Entity& spin = s.CreateEntity("SpinHazard");
        spin.SetTag("Spikes");
        spin.SetActive(false);
        auto& spinAnim = spin.Add<engine::Animator>();
        spinAnim.controller.path = "spin_hazard.json";
        attacks.improvedSpinningAttack = &spin;
        attacks.spinAnimator = &spinAnim;
        engine::Entity& bossShots = s.CreateEntity("BossSpells");
        for (int i = 0; i < 3; ++i) {
            engine::Entity& shot = s.CreateEntity("BossSpell" + std::to_string(i), &bossShots);
            shot.SetActive(false);
            auto& p = shot.Add<game::EnemyProjectile>();
            p.bossAttacks = &attacks;
            p.playerBattleMovement = &move;
            p.explosionEffect = &s.CreateEntity("BossSpellBoom" + std::to_string(i), &bossShots);
            p.explosionEffect->SetActive(false);
            p.explosionAudio = Sound(s, bossShots, "BossSpellBoomSound" + std::to_string(i));
            attacks.spellCastAttack.push_back(&shot);
            attacks.spellRbCastAttack.push_back({});
        }
        attacks.firePos = &s.CreateEntity("BossFirePos", &b);
        attacks.groundStompAudio = Sound(s, b, "GroundStomp", "stomp.wav");
        attacks.fireStompAudio = Sound(s, b, "FireStomp", "stomp.wav");
        attacks.spellCastAudio = Sound(s, b, "BossCast", "fireball.wav");
        gc.bossAttacks = &attacks;
    } else {
        // gc.bossAttacks is not set in this branch, as there is no boss to point at.
        gc.isSoloEnemy = false;
        engine::Entity& sp = s.CreateEntity("SpawnController");
        sp.SetTag("SpawnController");
        auto& spawner = sp.Add<game::EnemySpawnCount>();
        spawner.gameControllerBattle = &gc;
        spawner.goalDefeatedEnemies = l.goal;
        spawner.respawnNewEnemiesTimesAmount = l.waveSize;
        spawner.xMin = -6.0f;
        spawner.xMax = 6.0f;
        spawner.zPos01 = 8.0f;
        spawner.zPos02 = 11.0f;
        spawner.zPos03 = 14.0f;
        spawner.spawnVFX = Pool(s, sp, "SpawnFx");
        // The template: a minion built in a scratch scene of its own.
        spawner.enemyObject.ptr = std::make_shared<FnTemplate>(
            [l](engine::Scene& scene, const glm::vec3& at) -> engine::Entity& {
                // `l` is captured by value: the template is shared and can be called long after
                // this build, when source_.layout may hold another layout.
                return BuildMinion(scene, l, "Minion", at).GetEntity();
            });
        // i = 0, 1 and 2 give z = 8, 11 and 14, the same three lanes as the spawner's zPos fields.
        // All three ask for the name Minion, so the second is found as Minion#2.
        for (int i = 0; i < 3; ++i) BuildMinion(s, l, "Minion", glm::vec3(0.0f, 3.0f, 8.0f + 3.0f * float(i)));
        // With no boss, the hero turns towards this point. It is so far ahead, at z = 200, that a
        // move of 6 to the side changes the direction by less than 2 degrees.
        engine::Entity& aim = s.CreateEntity("AimPoint");
        aim.SetPosition(glm::vec3(0.0f, 1.0f, 200.0f));
        move.rotateTarget = &aim;
    }
    // Calling an empty function would throw, hence the test. By this point all the wiring is done,
    // so `extra` can change or add to anything built above.
    if (l.extra) l.extra(s);
}

}  // namespace battlefx
