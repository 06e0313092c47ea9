/*
 * Checks for lost progress and shows the notice through the overlay; with no preference store
 * installed, nothing counts as lost.
 */
#include "game/foundation/SavedProgressNotice.h"

#include "engine/prefs/Prefs.h"
#include "game/foundation/TGlobal.h"
#include "game/foundation/ZorvManager.h"

bool SavedProgressNotice::IsProgressLost() {
    return engine::Prefs::IsInstalled() && !engine::Prefs::KeepsWrites();
}

bool SavedProgressNotice::ShowOnceIfLost() {
    if (shown || !IsProgressLost()) return false;
    ZorvManager* overlay = ZorvManager::Instance.Get();
    if (!overlay) return false;
    // Set only once an overlay is found, so an earlier call leaves the notice for a later one.
    shown = true;
    overlay->ShowPopupNoti(TGlobal::GetLocalizedString("Zorv", "progress_not_kept_title"),
                           TGlobal::GetLocalizedString("Zorv", "progress_not_kept"), nullptr);
    return true;
}
