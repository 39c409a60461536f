#pragma once
// LocalizeText and LocalizeFont: components on text widgets that give the
// widget the current language's font (and, for LocalizeText, its text) when
// they start.
//
// The widget is found on the same object as a component implementing
// LocalizedTextTarget, the few properties the localisation sets.

#include <string>

#include "platform/FontAsset.h"
#include "platform/Object.h"

namespace mh {

/// What the localisation sets on a text widget.
class LocalizedTextTarget {
  public:
    virtual ~LocalizedTextTarget() = default;
    virtual int fontSize() const = 0;
    virtual void SetFontSize(int size) = 0;
    /// The largest size best-fit may choose.
    virtual void SetBestFitMaxSize(int size) = 0;
    virtual void SetFont(const plat::FontAsset& font) = 0;
    virtual void SetLineSpacing(float spacing) = 0;
    /// Regular weight and no slant.
    virtual void SetFontStyleNormal() = 0;
    virtual void SetAlignByGeometry(bool on) = 0;
    virtual void SetText(const std::string& text) = 0;
};

/// The font rules both components share.
class LocalizeFont : public plat::Component {
  public:
    /// Size for the non-Latin fonts; 0 keeps the widget's size.
    int changeFontSize = 0;
    int reduceFontCNT = 0;  ///< taken off changeFontSize in Traditional Chinese
    int reduceFontJP = 10;  ///< taken off changeFontSize in Japanese
    // Present for the scenes' sake; no language applies them.
    int reduceFontVN = 0;
    int reduceFontFR = 0;
    int reduceFontRU = 0;

    LocalizedTextTarget* myText = nullptr;  ///< the widget, found at creation
    int fontSizeStart = 0;                  ///< its size at creation

    void Awake() override;
    /// Outside English: the current font and the CJK size rules.
    void Start() override;

  protected:
    /// The non-English font rules; `bestFit` also sets the best-fit maximum.
    void ApplyFont(bool bestFit);
};

class LocalizeText : public LocalizeFont {
  public:
    std::string m_TextID;        ///< the text's id; empty when code sets the text
    bool m_ChangeENFont = true;  ///< apply the English font in English too
    bool m_isUpper = false;      ///< upper-case the text

    /// Font (in English too, with m_ChangeENFont), then the text of m_TextID.
    void Start() override;
};

}  // namespace mh
