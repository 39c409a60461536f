/*
 * Ties the platform's component classes to the names that scene files use for them.
 * RegisterPlatformComponents gives the registry a type name for each class and, for each listed
 * member, a key paired with a pointer to that member. The ViewPart codec converts one part of a
 * view to and from JSON, passing vectors and the colour to their own codecs and mapping shape and
 * role through name tables. The quoted strings are the file format: a C++ member can be renamed
 * freely while its string stays, but changing a string stops existing scenes from matching.
 */
#include "platform/PlatformTypes.h"

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Particles.h"
#include "platform/Physics.h"
#include "platform/Ui.h"
#include "platform/View.h"

namespace plat {

/// A view part in a scene file: {"shape": "Box", "offset": [x, y, z], "size":
/// [x, y, z], "euler": [x, y, z], "color": [r, g, b, a], "role": "Head"};
/// every key but the shape may be left out.
template <>
struct FieldCodec<ViewPart> {
    // The position of a name is the numeric value of its enumerator: ReadName casts the index to
    // the enum and Write indexes the table with the enum. Reorder or extend a table only together
    // with its enum, or files will load as the wrong shape or role.
    static constexpr const char* kShapes[] = {"Box", "Sphere", "Cylinder", "Capsule"};
    static constexpr const char* kRoles[] = {"None",     "Torso",   "Head",    "LeftArm",
                                             "RightArm", "LeftLeg", "RightLeg"};

    // Compares the string exactly, case included, with each table entry and casts the matching
    // index to E: "Cylinder" in kShapes matches at i = 2, so `out` becomes the enumerator with
    // value 2. N is deduced from the array, so the loop follows the table's length. Without a
    // match `out` keeps its value.
    template <typename E, size_t N>
    static bool ReadName(const Json& j, const char* const (&names)[N], E& out,
                         const FieldContext& ctx) {
        if (j.is_string())
            for (size_t i = 0; i < N; ++i)
                if (j.get<std::string>() == names[i]) {
                    out = static_cast<E>(i);
                    return true;
                }
        // Reached both for a string that is not in the table and for JSON that is not a string;
        // dump() shows either one as it stands in the file.
        ctx.Error("unknown name " + j.dump());
        return false;
    }
    // Returns false only when the JSON is not an object, and then leaves `out` untouched. A bad
    // value inside the object does not reject the part: the results of the nested reads are not
    // checked, so a part with an unknown shape name reports the error, keeps its default shape and
    // still loads its other keys.
    static bool Read(const Json& j, ViewPart& out, const FieldContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected an object with shape, offset, size, euler, color and role");
            return false;
        }
        // Starting from a fresh part means that a key left out takes ViewPart's default, not
        // whatever `out` held before.
        ViewPart p;
        if (j.contains("shape")) ReadName(j["shape"], kShapes, p.shape, ctx);
        if (j.contains("role")) ReadName(j["role"], kRoles, p.role, ctx);
        if (j.contains("offset")) FieldCodec<Vec3>::Read(j["offset"], p.offset, ctx);
        if (j.contains("size")) FieldCodec<Vec3>::Read(j["size"], p.size, ctx);
        if (j.contains("euler")) FieldCodec<Vec3>::Read(j["euler"], p.euler, ctx);
        if (j.contains("color")) FieldCodec<Color>::Read(j["color"], p.color, ctx);
        out = p;
        return true;
    }
    static Json Write(const ViewPart& p, const FieldContext& ctx) {
        Json j = Json::object();
        // The enum value indexes the table directly, so it has to lie within the table, 0 to 3 for
        // shapes.
        j["shape"] = kShapes[static_cast<int>(p.shape)];
        j["offset"] = FieldCodec<Vec3>::Write(p.offset, ctx);
        j["size"] = FieldCodec<Vec3>::Write(p.size, ctx);
        j["euler"] = FieldCodec<Vec3>::Write(p.euler, ctx);
        j["color"] = FieldCodec<Color>::Write(p.color, ctx);
        // None is expressed by leaving the key out, which keeps files short for parts that play no
        // body role.
        if (p.role != BodyRole::None) j["role"] = kRoles[static_cast<int>(p.role)];
        return j;
    }
};

namespace {

// Registers T with the fields it inherits from Graphic and returns the builder, so the caller can
// chain T's own fields onto the same registration. T must derive from Graphic for the member
// pointers to apply.
template <typename T>
ComponentRegistry::Builder<T> RegisterGraphic(const char* name) {
    auto b = ComponentRegistry::Get().Register<T>(name);
    b.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
    return b;
}

}  // namespace

void RegisterPlatformComponents() {
    auto& r = ComponentRegistry::Get();
    // `size` holds full edge lengths, while the Physics box queries take half extents: a size of 2
    // on an unscaled object matches a half extent of 1.
    r.Register<BoxCollider>("BoxCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &BoxCollider::center)
        .Field("size", &BoxCollider::size);
    r.Register<SphereCollider>("SphereCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &SphereCollider::center)
        .Field("radius", &SphereCollider::radius);
    // `height` includes both round ends, so with the defaults, height 2 and radius 0.5, the axis
    // segment between the ball centres is 2 - 2 * 0.5 = 1 long.
    r.Register<CapsuleCollider>("CapsuleCollider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &CapsuleCollider::center)
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    r.Register<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor);
    // The ViewPart codec has to stay above this function, since C++ requires a specialization to
    // be declared before the first use that would instantiate it.
    r.Register<View>("View")
        .Field("parts", &View::parts)
        .Field("label", &View::label)
        .Field("icon", &View::icon)
        .Field("labelOffset", &View::labelOffset)
        .Field("fill", &View::fill)
        .Field("fillColor", &View::fillColor)
        .Field("pose", &View::pose);
    r.Register<Animator>("Animator")
        .Field("m_Controller", &Animator::m_Controller)
        .Field("speed", &Animator::speed);
    r.Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startColor", &ParticleSystem::startColor);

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
    RegisterGraphic<Image>("Image")
        .Field("sprite", &Image::sprite)
        // "type" names the component in a scene file, so the image type is "imageType".
        .Field("imageType", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
    RegisterGraphic<Text>("Text")
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("bold", &Text::bold)
        .Field("richText", &Text::richText);
    // The key is bound to the member inherited from PointerTarget, as it is for InputField below;
    // CanvasGroup's key of the same name belongs to a separate member of its own.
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
