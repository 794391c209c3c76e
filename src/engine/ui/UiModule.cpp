/*
 * Registers the interface components by name, with the fields and operations the registry can
 * reach, and then installs the input router. The strings are what other components refer to:
 * MessageButton's `functionName` and a tween's `onFinishedMethod` both go through the registry as
 * plain names, so renaming an operation here breaks the data that mentions it. Two templates hold
 * the lists that tweens and buttons share.
 */
#include "engine/ui/UiModule.h"

#include "engine/ui/FocusNavigator.h"
#include "engine/ui/KeyShortcut.h"

#include "engine/core/Registry.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/Label.h"
#include "engine/ui/MessageButton.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UiAnchor.h"

namespace eng {

namespace {

// T must be the concrete tween, since `from` and `to` are declared there with differing types: a
// number for alpha, a Color for colour, a Vec3 for the rest. Play(bool) is left out in favour of
// PlayForward and PlayReverse because a message carries only a name and no argument.
template <typename T>
TypeBuilder<T> RegisterTween(const char* name) {
    return Register<T>(name)
        .Field("duration", &T::duration)
        .Field("delay", &T::delay)
        .Field("curve", &T::curve)
        .Field("curveKeys", &T::curveKeys)
        .Field("style", &T::style)
        .Field("ignoreTimeScale", &T::ignoreTimeScale)
        .Field("onFinishedTarget", &T::onFinishedTarget)
        .Field("onFinishedMethod", &T::onFinishedMethod)
        .Field("from", &T::from)
        .Field("to", &T::to)
        .Method("PlayForward", &T::PlayForward)
        .Method("PlayReverse", &T::PlayReverse)
        .Method("ResetToBeginning", &T::ResetToBeginning)
        .Method("Toggle", &T::Toggle);
}

// Takes a builder that is already open and returns it, so a derived button can chain its own
// fields after the shared ones, as MessageButton does below.
template <typename T>
TypeBuilder<T> RegisterButtonFields(TypeBuilder<T> b) {
    return b.Field("interactable", &T::interactable)
        .Field("pressedTint", &T::pressedTint)
        .Field("disabledTint", &T::disabledTint)
        .Field("pressedScale", &T::pressedScale)
        .Field("transitionTime", &T::transitionTime)
        .Method("Click", &T::Click);
}

}  // namespace

// Also registers the render components, key shortcuts and focus navigator, so one call here covers
// them.
void RegisterUiComponents() {
    RegisterRenderComponents();
    RegisterKeyShortcut();
    RegisterFocusNavigator();

    Register<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("sortingOrder", &Image::sortingOrder)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("size", &Image::size)
        .Field("pivot", &Image::pivot)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("sliceBorder", &Image::sliceBorder)
        .Method("SetNativeSize", &Image::SetNativeSize);

    // These fields can be written directly with no refresh call: Label compares them with its
    // cached values whenever it measures or draws.
    Register<Label>("Label")
        .Field("text", &Label::text)
        .Field("font", &Label::font)
        .Field("fontSize", &Label::fontSize)
        .Field("color", &Label::color)
        .Field("sortingOrder", &Label::sortingOrder)
        .Field("raycastTarget", &Label::raycastTarget)
        .Field("alignment", &Label::alignment)
        .Field("wrapWidth", &Label::wrapWidth)
        .Field("maxWidth", &Label::maxWidth)
        .Field("pivot", &Label::pivot)
        .Field("outlineWidth", &Label::outlineWidth)
        .Field("outlineColor", &Label::outlineColor);

    // Values outside 0..1 are accepted here and clamped when the group tint is read, so 1.5 acts
    // as 1.
    Register<Panel>("Panel").Field("alpha", &Panel::alpha);

    RegisterButtonFields(Register<Button>("Button"));
    RegisterButtonFields(Register<MessageButton>("MessageButton"))
        .Field("target", &MessageButton::target)
        .Field("functionName", &MessageButton::functionName)
        .Field("trigger", &MessageButton::trigger);

    Register<Grid>("Grid")
        .Field("arrangement", &Grid::arrangement)
        .Field("cellSize", &Grid::cellSize)
        .Field("maxPerLine", &Grid::maxPerLine)
        .Field("alignment", &Grid::alignment)
        .Field("sortByName", &Grid::sortByName)
        .Method("Reposition", &Grid::Reposition);

    // ResetPosition is the one motion offered as an operation; SpringTo and the drag hooks need
    // arguments.
    Register<ScrollView>("ScrollView")
        .Field("viewSize", &ScrollView::viewSize)
        .Field("movement", &ScrollView::movement)
        .Field("content", &ScrollView::content)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("clip", &ScrollView::clip)
        .Field("restrictWithin", &ScrollView::restrictWithin)
        .Field("dragThreshold", &ScrollView::dragThreshold)
        .Method("ResetPosition", &ScrollView::ResetPosition);

    Register<CenterOnChild>("CenterOnChild")
        .Field("springStrength", &CenterOnChild::springStrength)
        .Method("Recenter", &CenterOnChild::Recenter);

    // A new tween type needs only public `from` and `to` members and a line here.
    RegisterTween<TweenPosition>("TweenPosition");
    RegisterTween<TweenScale>("TweenScale");
    RegisterTween<TweenRotation>("TweenRotation");
    RegisterTween<TweenColor>("TweenColor");
    RegisterTween<TweenAlpha>("TweenAlpha");

    // No operation is needed to place the node, as UiAnchor applies itself on enable and in every
    // LateUpdate.
    Register<UiAnchor>("UiAnchor")
        .Field("side", &UiAnchor::side)
        .Field("offset", &UiAnchor::offset)
        .Field("stretch", &UiAnchor::stretch);

    // Comes last, once the component types above are registered.
    input::InstallRouter();
}

}  // namespace eng
