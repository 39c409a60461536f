/*
 * Applies the current language's font, size and text to a label at start. Awake finds the label
 * and records its original size, which LocalizeText::Start needs for English, so it must run
 * first. Other languages go through ApplyFont.
 */
#include "ui/LocalizeText.h"

#include "core/LocalizeManager.h"
#include "platform/Utf8.h"

namespace mh {

void LocalizeFont::Awake() {
    if (!myText) myText = gameObject()->GetComponent<LocalizedTextTarget>();
    if (myText) fontSizeStart = myText->fontSize();
}

void LocalizeFont::ApplyFont(bool bestFit) {
    LocalizeManager* lm = LocalizeManager::Instance();
    if (!lm || !myText) return;
    myText->SetFont(lm->m_CurrentFont);
    // A language drawn with the English font gets the font alone and keeps the layout's style,
    // spacing and size.
    if (lm->m_UseEnglishFont) return;
    // The CJK fonts draw larger and taller than the Latin one the layouts
    // were made with.
    myText->SetFontStyleNormal();
    myText->SetLineSpacing(1.0f);
    if (lm->IsCNS()) myText->SetAlignByGeometry(true);
    if (changeFontSize != 0) {
        // Starts from changeFontSize, not the current size, so repeated calls do not shrink the
        // text further: 40 with a reduceFontCNT of 4 gives 36 each time.
        int size = changeFontSize;
        if (lm->IsCNT()) size -= reduceFontCNT;
        if (lm->IsJP()) size -= reduceFontJP;
        myText->SetFontSize(size);
        if (bestFit) myText->SetBestFitMaxSize(size);
    }
}

void LocalizeFont::Start() {
    LocalizeManager* lm = LocalizeManager::Instance();
    if (lm && !lm->IsEnglish()) ApplyFont(false);
}

void LocalizeText::Start() {
    LocalizeManager* lm = LocalizeManager::Instance();
    if (!lm || !myText) return;
    if (lm->IsEnglish()) {
        if (m_ChangeENFont) myText->SetFont(lm->m_CurrentFont);
        myText->SetFontSize(fontSizeStart);
    } else {
        ApplyFont(true);
    }
    // Without an ID the text from the scene stays, and only the font settings change.
    if (!m_TextID.empty()) {
        std::string text = lm->GetTextByID(plat::Utf8::Trim(m_TextID));
        myText->SetText(m_isUpper ? LocalizeManager::UpperCase(text) : text);
    }
}

}  // namespace mh
