/*
 * Tells the component registry which HUD, sound and display components a scene file may name and
 * which of their members it may set. The FieldCodec specialisation above the registration converts
 * one SoundModel to and from JSON. It stands ahead of RegisterHudComponents because a
 * specialisation must be declared before the first use that would instantiate it.
 */
#include "ui/HudRegistry.h"

#include "platform/MediaFields.h"
#include "ui/FillSprite.h"
#include "ui/FlyCoin.h"
#include "ui/SceneFields.h"
#include "ui/SoundManager.h"
#include "ui/UIButton.h"
#include "ui/UIButtonAnim.h"
#include "ui/UIButtonBuy.h"
#include "ui/UIButtonClose.h"
#include "ui/UIImage.h"
#include "ui/UILabel.h"

namespace plat {

/// A sound effect of the list: {"strName", "soundName", "clip", "volume"}.
template <>
struct FieldCodec<mh::SoundModel> {
    // Reads into a local model and moves it to `out` only when every field present was read, so a
    // failed read leaves `out` as it was. Keys other than the four looked up here are ignored
    // without an error.
    static bool Read(const Json& j, mh::SoundModel& out, const FieldContext& ctx) {
        if (!j.is_object()) {
            ctx.Error("expected {\"soundName\": ..., \"clip\": ..., \"volume\": ...}");
            return false;
        }
        mh::SoundModel m;
        bool ok = true;
        auto field = [&](const char* key, auto& member) {
            auto it = j.find(key);
            // A missing key is no error: the member keeps the value a new SoundModel has.
            if (it == j.end()) return;
            // Works on a copy of the context, so the key prefix applies to this member alone. A
            // bad volume is then reported through the caller's context as "volume: " and the
            // message. The lambda may hold `ctx` by reference because `inner` is gone before Read
            // returns.
            FieldContext inner = ctx;
            inner.error = [&ctx, key](std::string msg) {
                ctx.Error(std::string(key) + ": " + msg);
            };
            // The read stands left of `&& ok` so that it still runs after an earlier failure; one
            // pass then reports the errors of all four fields.
            ok = FieldCodec<std::decay_t<decltype(member)>>::Read(*it, member, inner) && ok;
        };
        field("strName", m.strName);
        field("soundName", m.soundName);
        field("clip", m.clip);
        field("volume", m.volume);
        if (ok) out = std::move(m);
        return ok;
    }
    // Writes all four keys, defaults included, under the names Read looks up; the two sets of
    // names must stay the same.
    static Json Write(const mh::SoundModel& m, const FieldContext& ctx) {
        return Json{{"strName", m.strName},
                    {"soundName", FieldCodec<mh::SoundName>::Write(m.soundName, ctx)},
                    {"clip", FieldCodec<ClipPtr>::Write(m.clip, ctx)},
                    {"volume", detail::FloatJson(m.volume)}};
    }
};

}  // namespace plat

namespace mh {

// The strings are the names used in scene files, so renaming a C++ member must leave its string
// alone or existing scenes no longer match.
void RegisterHudComponents(plat::ComponentRegistry& r) {
    r.Register<plat::AudioSource>("AudioSource");
    r.Register<plat::TextMesh>("TextMesh")
        .Field("text", &plat::TextMesh::text)
        .Field("characterSize", &plat::TextMesh::characterSize)
        .Field("fontSize", &plat::TextMesh::fontSize)
        .Field("color", &plat::TextMesh::color);
    r.Register<plat::SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &plat::SpriteRenderer::sprite)
        .Field("material", &plat::SpriteRenderer::material);

    r.Register<SoundManager>("SoundManager")
        .Field("m_BGMusic", &SoundManager::m_BGMusic)
        .Field("m_BGMusicVolume", &SoundManager::m_BGMusicVolume)
        .Field("m_ListSound", &SoundManager::m_ListSound)
        .Field("SoundOn", &SoundManager::SoundOn)
        .Field("SoundOff", &SoundManager::SoundOff)
        .Field("MusicOn", &SoundManager::MusicOn)
        .Field("MusicOff", &SoundManager::MusicOff);
    r.Register<FlyCoin>("FlyCoin").Field("m_txtCoin", &FlyCoin::m_txtCoin);
    // Only the sprite is set from a scene: Awake derives m_mat from it, and OnEnable resets
    // m_speed at each enabling.
    r.Register<FillSprite>("FillSprite").Field("m_spFill", &FillSprite::m_spFill);

    r.Register<UIButton>("UIButton").Field("m_ButtonName", &UIButton::m_ButtonName);
    r.Register<UIButtonBuy>("UIButtonBuy")
        .Field("m_Type", &UIButtonBuy::m_Type)
        .Field("m_txtPrice", &UIButtonBuy::m_txtPrice)
        .Field("m_price", &UIButtonBuy::m_price)
        .Field("m_arrGround", &UIButtonBuy::m_arrGround)
        .Field("m_buttonName", &UIButtonBuy::m_buttonName);
    r.Register<UIButtonClose>("UIButtonClose").Field("m_PopupName", &UIButtonClose::m_PopupName);
    r.Register<UIButtonAnim>("UIButtonAnim");
    r.Register<UILabel>("UILabel")
        .Field("m_LabelName", &UILabel::m_LabelName)
        .Field("m_Text", &UILabel::m_Text);
    r.Register<UIImage>("UIImage")
        .Field("m_image", &UIImage::m_image)
        .Field("m_IconDayTime", &UIImage::m_IconDayTime)
        .Field("m_IconNightTime", &UIImage::m_IconNightTime);
}

}  // namespace mh
