// What the shop sold reaches the commando (HuntLoadout, gunsmanager), and the display reads
// the commando (CommandoHud: the reticle lights on a living terrorist only, the rounds).
#include <string>
#include <vector>

#include "HuntFixture.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "hunt/CommandoHud.h"
#include "hunt/HuntLoadout.h"
#include "hunt/gunsmanager.h"
#include "kits/character/InputControl.h"
#include "kits/character/PlayerWeapons.h"
#include "kits/character/WeaponBehavior.h"

using namespace engine;

namespace {

// The hunt order: knife, pistol, grenades, then the eight shop weapons.
constexpr int kGrenades = 2, kFirstShop = 3, kShopWeapons = 8;

class HuntLoadoutTest : public HuntTest {
protected:
    // The commando with its weapon holder; the loadout and gunsmanager wake on it when asked.
    PlayerWeapons* Commando(bool withLoadout, bool withGunsmanager) {
        GameObject* go = Object("FPS Player");
        go->AddComponent<CharacterController>();
        go->AddComponent<InputControl>();
        go->AddComponent<FPSPlayer>();
        weapons = go->AddComponent<PlayerWeapons>();
        weapons->firstWeapon = kFirstShop;
        for (int i = 0; i < kFirstShop + kShopWeapons; ++i) {
            GameObject* w = Object("Weapon " + std::to_string(i), go);
            auto* b = w->AddComponent<WeaponBehavior>();
            b->kind = i == 0 ? WeaponKind::Melee : i == kGrenades ? WeaponKind::Grenade : WeaponKind::HitScan;
            b->ammo = i == kGrenades ? 4 : 90;
            weapons->weaponOrder.push_back(w);
        }
        if (withGunsmanager) Object("Guns")->AddComponent<gunsmanager>();
        if (withLoadout) loadout = go->AddComponent<HuntLoadout>();
        return weapons;
    }
    bool Carried(int slot) const { return weapons->Carried(slot); }
    WeaponBehavior* Grenades() const { return weapons->WeaponAt(kGrenades); }

    PlayerWeapons* weapons = nullptr;
    HuntLoadout* loadout = nullptr;
};

TEST_F(HuntLoadoutTest, TheEquippedShopWeaponIsInHandAndTheOnlyShopWeaponCarried) {
    struct Case {
        bool stored;
        int equipped;  // "isWeapon_Equiped"
        int inHand;    // weaponOrder slot at start
    };
    const Case cases[] = {
        {false, 0, kFirstShop},  // nothing stored: the shop's weapon 0
        {true, 0, kFirstShop},
        {true, 5, kFirstShop + 5},
        {true, 7, kFirstShop + 7},
        {true, 8, kFirstShop},   // past the last weapon: weapon 0, never an empty hand
        {true, -1, kFirstShop},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("equipped " + std::to_string(c.equipped));
        World::Reset();
        PlayerPrefs::DeleteAll();
        if (c.stored) PlayerPrefs::SetInt("isWeapon_Equiped", c.equipped);
        Commando(true, false);
        Frames(2);
        EXPECT_EQ(weapons->currentWeapon, c.inHand);
        for (int slot = kFirstShop; slot < kFirstShop + kShopWeapons; ++slot)
            EXPECT_EQ(Carried(slot), slot == c.inHand) << "slot " << slot;
        EXPECT_TRUE(Carried(0));          // the knife
        EXPECT_TRUE(Carried(kGrenades));  // the grenades, even with none left to throw
    }
}

TEST_F(HuntLoadoutTest, GrenadesAreTheOnesBoughtAndEachThrowLeavesTheStock) {
    PlayerPrefs::SetInt("GrenadeEquip", 3);
    Commando(true, false);
    Frames(1);
    ASSERT_EQ(Grenades()->ammo, 3);
    // Two throws (as the kit counts them), one frame apart and then in the same frame.
    Grenades()->ammo = 2;
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("GrenadeEquip"), 2);
    Grenades()->ammo = 0;
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("GrenadeEquip"), 0);
    // A grenade picked up is the kit's own: the stock bought does not grow from it.
    Grenades()->ammo = 1;
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("GrenadeEquip"), 0);
    Grenades()->ammo = 0;
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("GrenadeEquip"), 0);  // never below zero
}

TEST_F(HuntLoadoutTest, ANegativeStoredStockGivesNoGrenades) {
    PlayerPrefs::SetInt("GrenadeEquip", -4);
    Commando(true, false);
    Frames(1);
    EXPECT_EQ(Grenades()->ammo, 0);
    EXPECT_EQ(PlayerPrefs::GetInt("GrenadeEquip"), -4);  // nothing thrown, nothing written
}

TEST_F(HuntLoadoutTest, GunsmanagerLeavesWeaponOneBehind) {
    Commando(false, true);
    weapons->firstWeapon = 1;
    Frames(2);
    EXPECT_FALSE(Carried(1));
    // The holder asked for weapon 1 first and takes the next carried one.
    EXPECT_NE(weapons->currentWeapon, 1);
    EXPECT_TRUE(Carried(weapons->currentWeapon));
    // Switching never brings it back.
    for (int i = 0; i < 12; ++i) {
        weapons->SelectNextWeapon(1);
        EXPECT_NE(weapons->currentWeapon, 1);
    }
}

TEST_F(HuntLoadoutTest, GunsmanagerWithoutAPlayerSaysSo) {
    Object("Guns")->AddComponent<gunsmanager>();
    EXPECT_TRUE(Log::Contains("gunsmanager on 'Guns' finds no player with PlayerWeapons in the scene !"));
}

class CommandoHudTest : public HuntLoadoutTest {
protected:
    // A terrorist 10 units ahead of the camera: its body is a hit zone below the character.
    void SetUpScene() {
        Commando(false, false);
        GameObject* cam = Object("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 1.7f, 0});
        GameObject* terrorist = Object("Terrorist");
        terrorist->transform()->SetPosition({0, 1.0f, 10});
        character = terrorist->AddComponent<CharacterDamage>();
        GameObject* body = Object("Body", terrorist);
        body->AddComponent<BoxCollider>()->size = {1, 3, 1};
        GameObject* hudObject = Object("HUD");
        hud = hudObject->AddComponent<CommandoHud>();
        hud->reticle = Object("Simple Aim", hudObject)->AddComponent<Image>();
        hud->ammoText = MakeText("Ammo", hudObject);
        hud->weaponText = MakeText("Weapon", hudObject);
        wall = Object("Wall");
        wall->transform()->SetPosition({0, 1.5f, 5});
        wall->AddComponent<BoxCollider>()->size = {4, 4, 0.5f};
        wall->SetActive(false);
    }
    std::string Reticle() const { return hud->reticle->color.ToHex(); }

    CommandoHud* hud = nullptr;
    CharacterDamage* character = nullptr;
    GameObject* wall = nullptr;
};

TEST_F(CommandoHudTest, TheReticleIsGreenOnlyOnALivingTerroristInView) {
    SetUpScene();
    Frames(2);
    EXPECT_EQ(Reticle(), "#00FF00FF");
    // Cover between the two: the shot would hit the wall.
    wall->SetActive(true);
    Frames(2);
    EXPECT_EQ(Reticle(), "#FFFFFFFF");
    wall->SetActive(false);
    Frames(2);
    EXPECT_EQ(Reticle(), "#00FF00FF");
    // Looking away.
    Camera::main()->transform->SetRotation(Quaternion::Euler(0, 90, 0));
    Frames(2);
    EXPECT_EQ(Reticle(), "#FFFFFFFF");
    Camera::main()->transform->SetRotation(Quaternion::identity);
    // A body on the ground is no target.
    character->ApplyDamage(1000.0f);
    Frames(2);
    EXPECT_EQ(Reticle(), "#FFFFFFFF");
}

TEST_F(CommandoHudTest, TheWeaponInHandShowsItsRounds) {
    struct Case {
        WeaponKind kind;
        int bulletsLeft, ammo;
        const char* shown;
    };
    const Case cases[] = {
        {WeaponKind::HitScan, 30, 150, "30 / 150"},
        {WeaponKind::HitScan, 0, 0, "0 / 0"},
        {WeaponKind::Grenade, 0, 5, "5"},
        {WeaponKind::Melee, 0, 0, ""},
    };
    for (const Case& c : cases) {
        WeaponBehavior w;
        w.kind = c.kind;
        w.bulletsLeft = c.bulletsLeft;
        w.ammo = c.ammo;
        EXPECT_EQ(CommandoHud::AmmoText(w), c.shown);
    }
    SetUpScene();
    weapons->weaponOrder[kFirstShop]->GetComponent<WeaponBehavior>()->weaponName = "Ranger AR";
    Frames(2);
    EXPECT_EQ(hud->weaponText->text, "Ranger AR");
    EXPECT_EQ(hud->ammoText->text, "30 / 90");
}

}  // namespace
