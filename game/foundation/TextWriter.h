#pragma once
// The typewriter of UI texts: the dialogue of the chapter transitions and the story masks. A component in
// the scenes that show dialogue; the latest one made is the instance.
#include "engine/ui/Text.h"
#include "game/foundation/Typewriter.h"

class TextWriter : public Typewriter<TextWriter, engine::Text> {};
using TextWriterSingle = TextWriter::Writer;
