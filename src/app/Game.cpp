#include "Game.h"

#include "Keyboard.h"
#include "Pad.h"
#include "platform.h"

Game::Game() = default;
Game::~Game() = default;

bool Game::Update() {
    Keyboard::Instance().Update();
    Pad::Instance().Update();
    if (pacer.Fps() != 0.0f)
        DrawTextFormattedDefaultFont(0, 0, MakeColor(255, 255, 255), "%04.1ffps", static_cast<double>(pacer.Fps()));
    pacer.Pace();
    return true;
}
