#pragma once
// The lighthouse chapter's skeleton cinematic templates, "Intro_Chapter_6" and "Outro_Chapter_6": the
// keepers' skeleton before a night backdrop in the world, their speech texts above them, and a canvas with
// the cover, the narration and Skip.
namespace Story6Cinematics {

// The chapter whose transitions these templates play.
inline constexpr const char* kChapterId = "6";

// Registers both templates under their cinematic addresses.
void RegisterPrefabs();

}  // namespace Story6Cinematics
