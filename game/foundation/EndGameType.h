/*
 * Lists the four outcomes of a level and turns each into its text, with "Unknown" for a value
 * outside them, such as 7 cast to the type.
 */
#pragma once
// How a level ended; the argument of UIGameManager::ShowEndGame.
#include <cstdint>

enum class EndGameType : std::int32_t { Win = 0, OutSpace = 1, TimeUp = 2, Failed = 3 };

inline const char* EndGameTypeName(EndGameType t) {
    switch (t) {
        case EndGameType::Win:
            return "Win";
        case EndGameType::OutSpace:
            return "OutSpace";
        case EndGameType::TimeUp:
            return "TimeUp";
        case EndGameType::Failed:
            return "Failed";
    }
    return "Unknown";
}
