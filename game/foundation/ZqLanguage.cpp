/*
 * Hands the whole value to the language loader, which picks the text.
 */
#include "game/foundation/ZqLanguage.h"

#include "game/foundation/LanguageLoader.h"

std::string ZqLanguage::GetText() const {
    return LanguageLoader::GetLocalizeString(*this);
}
