#pragma once
// The level tutorials as play and the level screens meet them: their templates at
// "Assets/ZorvResources/Tutorials/" + name + ".prefab", and the TutorialLink hooks that hand each tutorial
// the moment it waits for. Static; set up once per run.
class LevelTutorials {
  public:
    static void RegisterPrefabs();
    static void Connect();
};
