/*
 * Enters the platform's component types in the component registry, each under a name and with a
 * list of named fields. Register gives a builder, and each chained Field call ties a name to a
 * pointer to a member. Nothing here runs by itself: RegisterPlatformComponents has to be called
 * before these names are looked up in the registry.
 */
#include "platform/PlatformTypes.h"

#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Ui.h"

namespace plat {
namespace {

// Registers T with the two fields that Image and Text share, then hands the builder back so the
// caller can chain the fields of its own type. It is returned by value, so the chain doesn't
// depend on the local `b`. T has to derive from Graphic, whose members are named here.
template <typename T>
ComponentRegistry::Builder<T> RegisterGraphic(const char* name) {
    auto b = ComponentRegistry::Get().Register<T>(name);
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    return b;
}

}  // namespace

// C++ can't list a class's members by itself, so a new member stays unknown to the registry until
// it gets a Field line here. The names are plain strings: renaming a member in code leaves its
// registered name as it was.
void RegisterPlatformComponents() {
    auto& r = ComponentRegistry::Get();
    // isTrigger is declared in Collider, so its pointer is of the base class's type and not of the
    // type being registered. Each of the three collider types lists it again, as no entry is made
    // for Collider itself.
    r.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    r.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    r.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    // This field is registered with its m_ prefix, unlike the others in this function, so the name
    // has to be spelled that way when it is looked up.
    r.Register<Animator>("Animator")
        .Field("m_Controller", &Animator::m_Controller)
        .Field("speed", &Animator::speed);
    r.Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake);

    r.Register<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    r.Register<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
    r.Register<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    // color and raycastTarget are already on the builder that comes back, so they must not be
    // listed again. Text works the same way and ends up with six fields, two shared and four of
    // its own.
    RegisterGraphic<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
    RegisterGraphic<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold);
    // interactable is a member of PointerTarget, which Button and InputField both use. CanvasGroup
    // registers a separate member under the same name, which works because the name belongs to the
    // type it is registered on.
    r.Register<Button>("Button").Field("interactable", &PointerTarget::interactable);
    r.Register<InputField>("InputField")
        .Field("interactable", &PointerTarget::interactable)
        .Field("text", &InputField::text)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("textComponent", &InputField::textComponent);
    r.Register<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
    // Padding is four separate fields, so each side is set under its own name.
    r.Register<LayoutGroup>("LayoutGroup")
        .Field("kind", &LayoutGroup::kind)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("paddingLeft", &LayoutGroup::paddingLeft)
        .Field("paddingRight", &LayoutGroup::paddingRight)
        .Field("paddingTop", &LayoutGroup::paddingTop)
        .Field("paddingBottom", &LayoutGroup::paddingBottom)
        .Field("cellSize", &LayoutGroup::cellSize)
        .Field("constraintCount", &LayoutGroup::constraintCount)
        .Field("fitContent", &LayoutGroup::fitContent);
}

}  // namespace plat
