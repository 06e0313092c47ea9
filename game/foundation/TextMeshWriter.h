#pragma once
// The typewriter of world texts: the speech bubbles placed in the scene. A component in the scenes that
// show them; the latest one made is the instance.
#include "engine/ui/WorldText.h"
#include "game/foundation/Typewriter.h"

class TextMeshWriter : public Typewriter<TextMeshWriter, engine::WorldText> {};
using TextMeshWriterSingle = TextMeshWriter::Writer;
