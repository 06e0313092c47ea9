#pragma once
// The cinematic that opens or closes a chapter.
enum class ChapterTransitionType {
    None = 0,
    Video_Intro = 1,
    Video_Outro = 2,
    Spine_Intro = 3,
    Spine_Outro = 4,
    HelpHerVideo_Intro = 5,
    HelpHerVideo_Outro = 6,
};
