#pragma once
// A tappable control: onClick fires when a pointer goes down and comes up on the button (or its
// children) while it is interactable. Its target graphic is tinted by state, fading over
// colors.fadeDuration seconds of real time (so it works with the game paused).
//
// Derive to extend the feel (press animations, sounds): override the pointer handlers and call
// Button's; a derived class that overrides OnEnable, OnDisable or Update calls Button's too.
// A copy made by Instantiate has an empty onClick; a targetGraphic on another object still points
// at the original's.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace kx {

class Graphic;

class Button : public Cloneable<Button>,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint };
    enum class State { Normal, Pressed, Disabled };
    struct Colors {
        Color normal{1, 1, 1, 1};
        Color pressed{0.784f, 0.784f, 0.784f, 1};
        Color disabled{0.784f, 0.784f, 0.784f, 0.5f};
        float colorMultiplier = 1;
        float fadeDuration = 0.1f;  // seconds, real time
    };

    Button() = default;
    Button(const Button& other);

    Event<> onClick;
    Transition transition = Transition::ColorTint;
    Colors colors;
    // The graphic the tint goes to; null means the first Graphic on this object.
    Graphic* targetGraphic = nullptr;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, enabled on an active object, and no CanvasGroup above turns interaction off.
    bool IsInteractable() const;
    State state() const;
    bool isPointerDown() const { return pointerDown_; }
    bool isPointerInside() const { return pointerInside_; }

    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;
    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Graphic* Target() const;
    // Starts the fade to the tint of `s` (at once when `instant`).
    void ApplyState(State s, bool instant);

    bool interactable_ = true;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    State shown_ = State::Normal;
    Color fadeFrom_{1, 1, 1, 1};
    Color fadeTo_{1, 1, 1, 1};
    float fadeElapsed_ = 0;
    float fadeDuration_ = 0;
};

}  // namespace kx
