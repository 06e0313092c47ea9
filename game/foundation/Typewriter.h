#pragma once
// The typewriter shared by TextWriter (UI text) and TextMeshWriter (world text): a list of running writers,
// each revealing its text one code point at a time at a fixed pace. With invisibleCharacters the rest of
// the text stays in place, fully transparent, so its layout and shaping are fixed from the first frame
// (colour tags do not split shaping runs). A component type per text kind; its writers die with it.
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/text/Utf8.h"

// One running writer of a TextT (engine::Text or engine::WorldText).
template <typename TextT>
class TypewriterLine {
  public:
    TypewriterLine(TextT& text, std::string textToWrite, float timePerCharacter, bool invisibleCharacters,
                   std::function<void()> onComplete)
        : uiText(text),
          textToWrite(std::move(textToWrite)),
          codePoints(engine::Utf8::Decode(this->textToWrite)),
          timePerCharacter(timePerCharacter),
          invisibleCharacters(invisibleCharacters),
          onComplete(std::move(onComplete)) {}

    // One frame of elapsed seconds; true once the whole text is shown (onComplete has run).
    bool Update(float deltaTime) {
        timer -= deltaTime;
        while (timer <= 0) {
            ++characterIndex;
            timer += timePerCharacter;
            TextT* text = uiText.Get();
            if (!text) {
                // Stays in the list so its owner can still find it; one line, not one a frame.
                if (!loggedMissing)
                    engine::Log::Write("Typewriter: its text was destroyed; nothing is written");
                loggedMissing = true;
                return false;
            }
            text->SetText(Shown());
            if (characterIndex >= Length()) {
                if (onComplete) onComplete();
                return true;
            }
        }
        return false;
    }

    // Shows everything at once and runs onComplete; the owner then drops every writer of this text.
    void Complete() {
        if (TextT* text = uiText.Get()) text->SetText(textToWrite);
        characterIndex = Length();
        if (onComplete) onComplete();
    }

    bool IsActive() const { return characterIndex < Length(); }
    TextT* GetUIText() const { return uiText.Get(); }
    int GetCharacterIndex() const { return characterIndex; }

  private:
    int Length() const { return static_cast<int>(codePoints.size()); }
    std::string Shown() const {
        const int n = std::min(characterIndex, Length());
        std::string shown = engine::Utf8::Encode(std::u32string_view(codePoints).substr(0, n));
        if (invisibleCharacters && n < Length())
            shown += "<color=#00000000>" + engine::Utf8::Encode(std::u32string_view(codePoints).substr(n)) +
                     "</color>";
        return shown;
    }

    engine::Ref<TextT> uiText;
    std::string textToWrite;
    std::u32string codePoints;  // the unit of reveal: never half a UTF-8 sequence
    int characterIndex = 0;
    float timePerCharacter;
    float timer = 0;
    bool invisibleCharacters;
    bool loggedMissing = false;
    std::function<void()> onComplete;
};

// The component: Self is the concrete writer class (for its static instance), TextT its text kind.
template <typename Self, typename TextT>
class Typewriter : public engine::Component {
  public:
    using Writer = TypewriterLine<TextT>;

    // The latest component made.
    static inline engine::Ref<Self> instance;

    // Appends a writer (after removing the text's running writers when asked). Null, with a log line, when
    // there is no instance.
    static std::shared_ptr<Writer> AddWriter_Static(TextT& text, std::string textToWrite,
                                                    float timePerCharacter, bool invisibleCharacters,
                                                    bool removeWriterBeforeAdd,
                                                    std::function<void()> onComplete = {}) {
        if (!instance) {
            engine::Log::Write("Typewriter: no writer component in the scene; the text is not written");
            return nullptr;
        }
        if (removeWriterBeforeAdd) instance->RemoveWriter(text);
        auto writer = std::make_shared<Writer>(text, std::move(textToWrite), timePerCharacter,
                                               invisibleCharacters, std::move(onComplete));
        instance->textWriterSingleList.push_back(writer);
        return writer;
    }
    static void RemoveWriter_Static(TextT& text) {
        if (instance) instance->RemoveWriter(text);
    }
    // Completes every running writer, in list order.
    static void WriteAllAndDestroy() {
        if (!instance) return;
        auto running = instance->textWriterSingleList;  // completions change the list
        for (const auto& w : running)
            if (instance && instance->Contains(w)) instance->WriteAllAndDestroy(*w);
    }

    // Removes every writer of the text without completing it.
    void RemoveWriter(TextT& text) {
        std::erase_if(textWriterSingleList, [&](const auto& w) { return w->GetUIText() == &text; });
    }
    // Completes one writer, then removes every writer of its text (one its onComplete added, too).
    void WriteAllAndDestroy(Writer& writer) {
        writer.Complete();
        if (TextT* text = writer.GetUIText())
            RemoveWriter(*text);
        else
            std::erase_if(textWriterSingleList, [&](const auto& w) { return w.get() == &writer; });
    }
    const std::vector<std::shared_ptr<Writer>>& Writers() const { return textWriterSingleList; }

  protected:
    void Awake() override { instance = static_cast<Self*>(this); }
    void Update() override {
        const float dt = engine::Time::DeltaTime();
        for (std::size_t i = 0; i < textWriterSingleList.size();) {
            std::shared_ptr<Writer> w = textWriterSingleList[i];  // onComplete may change the list
            bool done = false;
            try {
                done = w->Update(dt);
            } catch (const std::exception& e) {
                engine::Log::Format("Typewriter: {}", e.what());  // that writer stays; the others go on
            }
            if (!done) {
                ++i;
                continue;
            }
            auto it = std::find(textWriterSingleList.begin(), textWriterSingleList.end(), w);
            if (it != textWriterSingleList.end()) {
                i = static_cast<std::size_t>(it - textWriterSingleList.begin());
                textWriterSingleList.erase(it);
            }
        }
    }

  private:
    bool Contains(const std::shared_ptr<Writer>& w) const {
        return std::find(textWriterSingleList.begin(), textWriterSingleList.end(), w) !=
               textWriterSingleList.end();
    }

    std::vector<std::shared_ptr<Writer>> textWriterSingleList;
};
