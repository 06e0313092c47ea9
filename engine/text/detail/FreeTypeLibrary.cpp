/*
 * Creates one FT_Library on the first call, gives both distance-field renderers the same spread,
 * and returns that handle on later calls.
 */
#include "engine/text/detail/FreeTypeLibrary.h"

#include FT_MODULE_H

namespace engine::detail {

FT_Library FreeTypeLibrary() {
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        FT_Init_FreeType(&lib);
        FT_Int spread = SdfSpread;
        FT_Property_Set(lib, "sdf", "spread", &spread);
        FT_Property_Set(lib, "bsdf", "spread", &spread);
        return lib;
    }();
    return library;
}

}  // namespace engine::detail
