#include "engine/skeleton/SkeletonAssets.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/assets/AssetLoaders.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/ui/SpriteAssets.h"

namespace engine {

std::shared_ptr<SkeletonData> SkeletonAssets::Decode(const AssetBytes& bytes) {
    const std::string fileName = bytes.file.empty() ? bytes.address : bytes.file.filename().string();
    auto data = SkeletonJson::Read(bytes.Text(), fileName);
    if (data->atlasImage.empty()) return data;
    // The reader accepted only a plain file name, so this stays in the skeleton's own folder.
    AssetBytes image;
    image.file = bytes.file.parent_path() / data->atlasImage;
    image.address = fileName + " atlas " + data->atlasImage;
    std::ifstream in(image.file, std::ios::binary);
    if (!in) throw std::runtime_error(fileName + ": atlas image '" + data->atlasImage + "' cannot be read");
    image.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    data->texture = SpriteAssets::DecodeTexture(image);
    // Regions sit side by side: mip levels would blend neighbours into each other's edges.
    data->texture->SetFilter(TextureFilter::Bilinear);
    if (data->texture->GetWidth() != data->atlasWidth || data->texture->GetHeight() != data->atlasHeight)
        throw std::runtime_error(fileName + ": atlas image '" + data->atlasImage + "' is not " +
                                 std::to_string(data->atlasWidth) + "x" + std::to_string(data->atlasHeight));
    return data;
}

void SkeletonAssets::RegisterLoaders() {
    AssetLoaders::Register<SkeletonData>([](const AssetBytes& b) { return Decode(b); });
}

}  // namespace engine
