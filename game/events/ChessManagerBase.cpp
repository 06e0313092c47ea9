#include "game/events/ChessManagerBase.h"

#include "engine/prefs/Prefs.h"
#include "game/foundation/Configs.h"

const char* ChessTypeName(ChessType type) {
    return type == ChessType::LevelChest ? "LevelChest" : "StarChest";
}

std::string ChessManagerBase::CountKey() const {
    return std::string("ChessProcessCount") + ChessTypeName(type);
}

int ChessManagerBase::CurrentProcessCount() const {
    return engine::Prefs::GetInt(CountKey(), 0);
}

void LevelChessManager::UpdateLevelProcess() {
    if (!Configs::UpdateLevelChess) return;
    engine::PrefsBatch batch;
    engine::Prefs::SetInt(CountKey(), CurrentProcessCount() + 1);
    Configs::UpdateLevelChess = false;
    (void)batch.Commit();
}

void StarChessManager::UpdateStarChess(int stars) {
    if (stars <= 0) return;
    engine::PrefsBatch batch;
    engine::Prefs::SetInt(CountKey(), CurrentProcessCount() + stars);
    Configs::StarChess = 0;
    (void)batch.Commit();
}
