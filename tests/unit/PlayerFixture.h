// Shared set-up for the Player tests: a loaded Player at the start of a battle, keys pressed
// through the recording backend, one play frame at a time as the game runs it.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "ResetSingletons.h"
#include "app/Keyboard.h"
#include "app/Pad.h"
#include "platform.h"
#include "player/Player.h"

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        testutil::ResetSingletons();
        player = Player();  // tables of cases call SetUp again for each case
        player.Load();
        player.StartBattle(1);
        rec::ClearCalls();
    }

    static void Keys(std::initializer_list<int> codes, bool down = true) {
        for (int code : codes) rec::SetKey(code, down);
    }

    // One play frame: input first, then the Player, as the game does it.
    int32_t Frame(int32_t hitReported = 0, bool bossFighting = false, bool dialogueActive = false) {
        Keyboard::Instance().Update();
        Pad::Instance().Update();
        return player.Update(bossX, bossY, hitReported, bossFighting, dialogueActive);
    }

    int ActiveShots() const {
        int n = 0;
        for (int i = 0; i < Player::kShotCount; ++i) n += player.shots[i].active > 0 ? 1 : 0;
        return n;
    }

    static int Plays(int32_t sound) {
        int n = 0;
        for (const rec::Call& c : rec::CallsNamed("PlaySoundHandle")) n += c.num[0] == sound ? 1 : 0;
        return n;
    }

    static bool DrewAdditively() {
        for (const rec::Call& c : rec::CallsNamed("SetBlendMode"))
            if (c.num[0] == 2 && c.num[1] == 100) return true;  // additive, strength 100
        return false;
    }

    // Runs frames without a hit until a hit in the next frame would count.
    void RunUntilVulnerable() {
        while (player.invincibleTimer > 0 || player.state != PlayerState::Alive) Frame();
    }

    float bossX = 336.0f;
    float bossY = -1000.0f;  // out of reach of every shot unless a test moves it
    Player player;
};
