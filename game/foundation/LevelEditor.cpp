#include "game/foundation/LevelEditor.h"

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/JsonAsset.h"

void LevelEditor::RegisterLoader() {
    engine::AssetLoaders::Register<LevelEditor>(&LevelEditor::Decode);
}

std::shared_ptr<LevelEditor> LevelEditor::Decode(const engine::AssetBytes& bytes) {
    nlohmann::json json = engine::JsonAsset::Parse(bytes.Text(), bytes.address);
    return std::make_shared<LevelEditor>(engine::JsonAsset::ToRecord<LevelEditor>(json, bytes.address));
}
