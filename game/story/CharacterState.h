#pragma once
// The heroine's moods and poses; each names one animation of her skeleton in the chapter scene.
enum class CharacterState {
    Sad = 0,
    Sad_Happy = 1,
    Normal_Happy = 2,
    Sock = 3,
    Normal = 4,
    Sad_Happy_Normal = 5,
    Pose_Normal = 6,
    Pose_MakeUp = 7,
    None = 8,
    Sock_Happy = 9,
    Playful = 10,
    Playful_Happy = 11,
};
