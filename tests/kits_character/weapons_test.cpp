// The player's weapons: switching among the carried ones, magazines, reloads and fire
// modes, hit-scan damage up the hit object's parents with the hit hook first, a character
// shot dead, grenades and the quick melee strike.
#include "CharacterFixture.h"

namespace chartest {

using namespace engine;

class Weapons : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        Floor();
        p = MakePlayer();
        holder = p.go->AddComponent<PlayerWeapons>();
        knife = Weapon("Knife", WeaponKind::Melee);
        knife->range = 1.5f;
        pistol = Weapon("Pistol", WeaponKind::HitScan);
        pistol->haveWeapon = false;
        rifle = Weapon("Rifle", WeaponKind::HitScan);
        grenades = Weapon("Grenades", WeaponKind::Grenade);
        grenades->ammo = 2;
        holder->firstWeapon = 1;
    }
    WeaponBehavior* Weapon(const std::string& name, WeaponKind kind) {
        GameObject* go = Object(name, {}, p.camera);
        auto* w = go->AddComponent<WeaponBehavior>();
        w->weaponName = name;
        w->kind = kind;
        w->spread = 0.0f;
        holder->weaponOrder.push_back(go);
        return w;
    }
    // Names of the weapon objects that are switched on.
    std::vector<std::string> Active() const {
        std::vector<std::string> out;
        for (const Ref<GameObject>& w : holder->weaponOrder)
            if (w->activeSelf()) out.push_back(w->name);
        return out;
    }
    // A target of one collider, `at` metres ahead of the eye.
    DamageProbe* Target(const std::string& name, float at) {
        BoxCollider* box = Box(name, {0.0f, 1.85f, at}, {1.0f, 1.0f, 0.2f});
        return box->gameObject->AddComponent<DamageProbe>();
    }

    PlayerRig p;
    PlayerWeapons* holder = nullptr;
    WeaponBehavior *knife = nullptr, *pistol = nullptr, *rifle = nullptr, *grenades = nullptr;
};

TEST_F(Weapons, SwitchingGoesOnlyToCarriedWeaponsAndShowsOnlyTheOneInHand) {
    Frames(2);
    struct Step {
        const char* name;
        std::function<void()> act;
        int current;
    };
    const Step steps[] = {
        {"the first weapon is not carried: the next one", [] {}, 2},
        {"next", [] { Tap("Select Next Weapon"); }, 3},
        {"next wraps round", [] { Tap("Select Next Weapon"); }, 0},
        {"previous wraps back", [] { Tap("Select Previous Weapon"); }, 3},
        {"previous skips the pistol", [] { Tap("Select Previous Weapon"); Tap("Select Previous Weapon"); }, 0},
        {"number of a weapon not carried", [] { Tap("Select Weapon 1"); }, 0},
        {"number of a carried weapon", [] { Tap("Select Weapon 2"); }, 2},
        {"a number past the list", [] { Tap("Select Weapon 7"); }, 2},
        {"the game hands over the pistol", [this] { pistol->haveWeapon = true; Tap("Select Previous Weapon"); }, 1},
        {"asked for by the game", [this] { holder->SelectWeapon(3, false, false); }, 3},
        {"the game takes the pistol away again", [this] {
             pistol->haveWeapon = false;
             holder->SelectWeapon(1, false, false);
         }, 3},
    };
    const char* names[] = {"Knife", "Pistol", "Rifle", "Grenades"};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(holder->currentWeapon, s.current);
        EXPECT_EQ(Active(), std::vector<std::string>{names[s.current]});
    }

    // Holstered: nothing in hand shows or fires; unholstered, the same weapon is back.
    DamageProbe* target = Target("Target", 8.0f);
    holder->SelectWeapon(2, false, false);
    Tap("Holster Weapon");
    EXPECT_TRUE(Active().empty());
    Tap("Fire", 5);
    EXPECT_TRUE(target->hits.empty());
    Tap("Holster Weapon");
    EXPECT_EQ(Active(), std::vector<std::string>{"Rifle"});
    Tap("Fire");
    EXPECT_EQ(target->hits.size(), 1u);
}

// While a game hook calls the weapon in hand busy, it stays in hand: a switch or holster asked
// for meanwhile waits and happens once it is free; an off-hand throw is refused.
TEST_F(Weapons, ABusyWeaponStaysInHandUntilItIsFree) {
    static bool busy = false;
    busy = false;
    PlayerWeapons::busyHooks.push_back([this](const GameObject& w) { return busy && &w == rifle->gameObject; });
    Frames(2);
    ASSERT_EQ(holder->currentWeapon, 2);

    struct Step {
        const char* name;
        std::function<void()> act;
        bool busyAfter;
        int current;
        bool holstered;
    };
    const Step steps[] = {
        {"a number while busy", [] { busy = true; Tap("Select Weapon 3"); }, true, 2, false},
        {"still busy a while later", [] { Frames(10); }, true, 2, false},
        {"free: the switch happens", [] { busy = false; Frames(1); }, false, 3, false},
        {"back to the rifle", [] { Tap("Select Weapon 2"); }, false, 2, false},
        {"next while busy", [] { busy = true; Tap("Select Next Weapon"); }, true, 2, false},
        {"the one in hand after all", [] { Tap("Select Weapon 2"); }, true, 2, false},
        {"free: nothing left to do", [] { busy = false; Frames(2); }, false, 2, false},
        {"asked by the game while busy", [this] { busy = true; holder->SelectWeapon(0, false, false); }, true, 2, false},
        {"free: the knife", [] { busy = false; Frames(1); }, false, 0, false},
        {"the knife is never busy", [] { busy = true; Tap("Select Weapon 2"); }, true, 2, false},
        {"holster while busy", [] { Tap("Holster Weapon"); }, true, 2, false},
        {"free: holstered", [] { busy = false; Frames(1); }, false, 2, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.act();
        EXPECT_EQ(busy, s.busyAfter);
        EXPECT_EQ(holder->currentWeapon, s.current);
        EXPECT_EQ(holder->holstered(), s.holstered);
        if (!s.holstered) {
            EXPECT_EQ(Active(), std::vector<std::string>{s.current == 0 ? "Knife" : s.current == 2 ? "Rifle" : "Grenades"});
        }
    }

    // No off-hand grenade while busy: it would put the rifle away for a moment.
    Tap("Holster Weapon");
    busy = true;
    const int before = grenades->ammo;
    EXPECT_FALSE(holder->OffhandThrow());
    EXPECT_EQ(grenades->ammo, before);
    EXPECT_EQ(holder->currentWeapon, 2);
    EXPECT_EQ(Active(), std::vector<std::string>{"Rifle"});
}

TEST_F(Weapons, MagazineReloadAndFireModes) {
    DamageProbe* target = Target("Target", 10.0f);
    rifle->bulletsPerClip = 3;
    rifle->bulletsLeft = 3;
    rifle->ammo = 4;
    rifle->fireRate = 10.0f;
    rifle->reloadTime = 0.5f;
    rifle->damage = 20.0f;
    Frames(2);
    ASSERT_EQ(holder->current(), rifle);

    // Semi-automatic: one shot per press, however long it is held.
    TouchControls::SetButton("Fire", true);
    Frames(50);
    TouchControls::SetButton("Fire", false);
    Frames(1);
    EXPECT_EQ(target->hits, std::vector<float>{20.0f});
    Tap("Fire", 5);
    Tap("Fire", 5);
    EXPECT_EQ(target->hits.size(), 3u);
    EXPECT_EQ(rifle->bulletsLeft, 0);
    // Empty: the next pull reloads instead of firing, and nothing fires while reloading.
    Tap("Fire");
    EXPECT_TRUE(rifle->reloading());
    Tap("Fire", 5);
    EXPECT_EQ(target->hits.size(), 3u);
    Frames(25);
    EXPECT_FALSE(rifle->reloading());
    EXPECT_EQ(rifle->bulletsLeft, 3);
    EXPECT_EQ(rifle->ammo, 1);

    // A fire-mode press does nothing on a weapon that cannot switch.
    Tap("Fire Mode");
    EXPECT_EQ(rifle->fireMode, WeaponFireMode::Semi);
    rifle->fireModeSwitchable = true;
    Tap("Fire Mode");
    ASSERT_EQ(rifle->fireMode, WeaponFireMode::Auto);
    // Automatic at 10 a second: three shots, a reload of the last round, one more, then dry.
    TouchControls::SetButton("Fire", true);
    Frames(75);
    TouchControls::SetButton("Fire", false);
    Frames(1);
    EXPECT_EQ(target->hits.size(), 7u);
    EXPECT_EQ(rifle->bulletsLeft, 0);
    EXPECT_EQ(rifle->ammo, 0);
    Tap("Reload");
    EXPECT_FALSE(rifle->reloading()) << "nothing left to reload";

    // A reload of a part-used magazine, and switching away cancels one under way.
    rifle->ammo = 10;
    Tap("Reload", 30);
    EXPECT_EQ(rifle->bulletsLeft, 3);
    EXPECT_EQ(rifle->ammo, 7);
    Tap("Fire", 5);
    Tap("Reload");
    ASSERT_TRUE(rifle->reloading());
    Tap("Select Weapon 0");
    EXPECT_FALSE(rifle->reloading());
    Tap("Select Weapon 2", 30);
    EXPECT_EQ(rifle->bulletsLeft, 2);
    EXPECT_FALSE(WeaponBehavior::isShoot) << "the kit never raises it";
}

TEST_F(Weapons, AShotDamagesTheHitObjectAndItsParentsAfterTheHitHook) {
    GameObject* drone = Object("Drone", {0.0f, 1.85f, 12.0f});
    DamageProbe* droneProbe = drone->AddComponent<DamageProbe>();
    GameObject* body = Object("Body", {0.0f, 1.85f, 12.0f}, drone);
    body->AddComponent<BoxCollider>();
    DamageProbe* bodyProbe = body->AddComponent<DamageProbe>();
    rifle->damage = 35.0f;

    std::vector<std::string> hooked;
    WeaponBehavior::onShotHit.push_back([&](GameObject* hit) {
        hooked.push_back(hit->name);
        EXPECT_TRUE(bodyProbe->hits.empty()) << "the hook runs before the damage";
    });
    Frames(2);
    Tap("Fire", 5);
    EXPECT_EQ(hooked, std::vector<std::string>{"Body"});
    EXPECT_EQ(bodyProbe->hits, std::vector<float>{35.0f});
    EXPECT_EQ(droneProbe->hits, std::vector<float>{35.0f});
    EXPECT_EQ(rifle->lastHitObject.get(), body);

    // A miss calls nothing.
    p.look->yaw = 90.0f;
    Frames(1);
    Tap("Fire", 5);
    EXPECT_EQ(hooked.size(), 1u);
    EXPECT_FALSE(rifle->lastHitObject);

    // A hook that removes what was hit leaves nothing to damage.
    p.look->yaw = 0.0f;
    Frames(1);
    WeaponBehavior::onShotHit.insert(WeaponBehavior::onShotHit.begin(),
                                     [](GameObject* hit) { Object::DestroyImmediate(hit); });
    Tap("Fire", 5);
    EXPECT_EQ(droneProbe->hits.size(), 1u);
    EXPECT_EQ(hooked.size(), 1u);
}

TEST_F(Weapons, ARifleKillsACharacterOnceAndItFallsOver) {
    SoldierRig s = MakeSoldier("Soldier", {0.0f, 0.0f, 10.0f}, 180.0f);
    s.ai->fireRate = 0.0f;  // it does not shoot back in this test
    s.ai->damage = 0.0f;
    rifle->damage = 40.0f;
    std::vector<CharacterDamage*> deaths;
    CharacterDamage::onDeath.push_back([&](CharacterDamage& who) {
        deaths.push_back(&who);
        EXPECT_EQ(who.gameObject->tag, "Dead");
        EXPECT_FALSE(who.GetComponent<AI>()->enabled()) << "switched off before the hook";
    });
    Frames(2);

    Tap("Fire", 5);
    Tap("Fire", 5);
    EXPECT_FLOAT_EQ(s.damage->hitPoints, 20.0f);
    EXPECT_FALSE(s.damage->dead());
    EXPECT_TRUE(deaths.empty());
    Tap("Fire", 5);
    EXPECT_TRUE(s.damage->dead());
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0], s.damage);
    EXPECT_EQ(s.go->tag, "Dead");
    EXPECT_FALSE(s.ai->enabled());
    EXPECT_FALSE(s.agent->enabled());
    EXPECT_FALSE(s.animator->enabled());

    // Later hits count for nothing and do not report again.
    const float after = s.damage->hitPoints;
    s.go->SendMessage("ApplyDamage", 50);
    Frames(50);
    EXPECT_EQ(deaths.size(), 1u);
    EXPECT_FLOAT_EQ(s.damage->hitPoints, after);
    // On its back, on the floor.
    EXPECT_LT(std::fabs(s.go->transform()->up().y), 0.05f);
    EXPECT_GT(s.go->transform()->up().z, 0.95f) << "facing the player, it fell away from it";
    EXPECT_NEAR(s.go->transform()->position().y, s.damage->lieHeight, 0.01f);
}

TEST_F(Weapons, AGrenadeIsThrownOffhandAndItsBlastHurtsLessWithDistance) {
    grenades->fuseTime = 2.0f;
    Frames(2);
    ASSERT_EQ(holder->current(), rifle);
    Tap("Throw Grenade");
    EXPECT_EQ(grenades->ammo, 1);
    EXPECT_EQ(holder->current(), rifle) << "the weapon in hand stays";
    EXPECT_EQ(Active(), std::vector<std::string>{"Rifle"});
    auto* thrown = GameObject::Find("Grenade");
    ASSERT_NE(thrown, nullptr);
    Ref<GameObject> flying = thrown;
    // Holding the control does not throw again; it lands ahead and then blows up.
    TouchControls::SetButton("Throw Grenade", true);
    Frames(75);
    TouchControls::SetButton("Throw Grenade", false);
    ASSERT_TRUE(flying);
    EXPECT_GT(flying->transform()->position().z, 8.0f);
    EXPECT_NEAR(flying->transform()->position().y, 0.05f, 0.01f) << "at rest on the floor";
    const Vector3 rest = flying->transform()->position();
    Frames(10);
    EXPECT_EQ(flying->transform()->position(), rest);
    EXPECT_EQ(grenades->ammo, 1);
    Frames(20);
    EXPECT_FALSE(flying);

    // The blast: full damage at the centre falling to nothing at the radius; something made
    // of two colliders is hurt once, by its nearer one.
    auto near = Box("Near", {1.0f, 0.5f, 20.0f}, {0.2f, 0.2f, 0.2f})->gameObject->AddComponent<DamageProbe>();
    auto mid = Box("Mid", {0.0f, 0.5f, 24.0f}, {0.2f, 0.2f, 0.2f})->gameObject->AddComponent<DamageProbe>();
    auto far = Box("Far", {0.0f, 0.5f, 28.0f}, {0.2f, 0.2f, 0.2f})->gameObject->AddComponent<DamageProbe>();
    GameObject* twoPart = Box("TwoPart", {-2.0f, 0.5f, 20.0f}, {0.2f, 0.2f, 0.2f})->gameObject;
    auto twoPartProbe = twoPart->AddComponent<DamageProbe>();
    Object("Arm", {-4.0f, 0.5f, 20.0f}, twoPart)->AddComponent<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    GameObject* bomb = Object("Bomb", {0.0f, 0.5f, 20.0f});
    auto* g = bomb->AddComponent<Grenade>();
    g->damage = 100.0f;
    g->blastRadius = 6.0f;
    g->fuseTime = 0.5f;
    g->gravity = 0.0f;  // hangs where it is put
    Frames(30);
    ASSERT_EQ(near->hits.size(), 1u);
    ASSERT_EQ(mid->hits.size(), 1u);
    EXPECT_TRUE(far->hits.empty());
    EXPECT_NEAR(near->hits[0], 100.0f * (1.0f - 0.9f / 6.0f), 0.5f);
    EXPECT_NEAR(mid->hits[0], 100.0f * (1.0f - 3.9f / 6.0f), 0.5f);
    ASSERT_EQ(twoPartProbe->hits.size(), 1u);
    EXPECT_NEAR(twoPartProbe->hits[0], 100.0f * (1.0f - 1.9f / 6.0f), 0.5f);

    // No grenades left: the control throws nothing.
    Tap("Throw Grenade", 2);
    EXPECT_EQ(grenades->ammo, 0);
    Tap("Throw Grenade", 2);
    EXPECT_EQ(grenades->ammo, 0);
}

TEST_F(Weapons, MeleeReachesOnlyCloseTargets) {
    DamageProbe* close = Target("Close", 1.2f);
    Frames(2);
    Tap("Melee Attack", 30);
    EXPECT_EQ(close->hits, std::vector<float>{holder->meleeDamage});
    Object::DestroyImmediate(close->gameObject);
    DamageProbe* away = Target("Away", 3.0f);
    Tap("Melee Attack", 30);
    EXPECT_TRUE(away->hits.empty());
    // The knife in hand strikes with the fire control at its own reach.
    holder->SelectWeapon(0, false, false);
    knife->damage = 55.0f;
    Tap("Fire", 5);
    EXPECT_TRUE(away->hits.empty());
    p.go->transform()->SetPosition({0.0f, 1.0f, 1.8f});
    Frames(2);
    Tap("Fire", 5);
    EXPECT_EQ(away->hits, std::vector<float>{55.0f});
}

// A corpse is no target: its zones stop lighting the aim at once, and the body is taken away
// a while after it has fallen (so guides that point at the next living enemy move on).
TEST_F(Weapons, ADeadCharacterLosesItsTargetTagsAndIsTakenAwayLater) {
    struct Case {
        float corpseTime;
        bool gone;
    };
    for (const Case c : {Case{2.0f, true}, Case{0.0f, false}}) {
        SoldierRig s = MakeSoldier("Soldier", {0.0f, 0.0f, 10.0f}, 180.0f);
        s.damage->corpseTime = c.corpseTime;
        GameObject* head = Object("Head Zone", {0.0f, 1.8f, 10.0f}, s.go);
        head->tag = "Head";
        GameObject* strap = Object("Strap", {0.0f, 1.2f, 10.0f}, s.go);
        strap->tag = "box";
        Ref<GameObject> body(s.go);
        s.damage->ApplyDamage(500.0f);
        EXPECT_EQ(head->tag, "Dead");
        EXPECT_EQ(strap->tag, "box") << "only the target tags change";
        Frames(int((s.damage->fallTime + c.corpseTime) / 0.02f) + 10);
        EXPECT_EQ(!body, c.gone) << "corpse time " << c.corpseTime;
        if (body) Object::DestroyImmediate(body.get());
    }
}

}  // namespace chartest
