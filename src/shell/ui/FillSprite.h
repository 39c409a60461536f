#pragma once
// The small progress bar that fills above a character or object while a job
// takes its time. A pooled object ("FillSprite"): the producer spawns it and
// calls Fill; the bar returns itself to the pool when full, so a producer may
// wait on the bar's object becoming inactive.

#include "platform/Object.h"
#include "platform/WorldDisplay.h"

namespace mh {

class FillSprite : public plat::Component {
  public:
    /// The material property the bar's shader draws: 0 empty to 1 full.
    static constexpr const char* kFracProperty = "_Frac";

    /// The bar's sprite; when the scene sets none, the object's own at creation.
    plat::SpriteRenderer* m_spFill = nullptr;
    /// The renderer's own material instance, taken at creation.
    plat::Material* m_mat = nullptr;
    /// Seconds of work per second of scaled time; 1 at every reuse (the
    /// appraisers set 5 at night).
    int m_speed = 1;

    /// Fills from empty to full over `time` seconds of work (so time /
    /// m_speed of scaled time), shows full for one frame, then returns to the
    /// pool. A time of 0 or less shows a full bar for one frame.
    void Fill(float time);
    /// Aborts a running fill at once and returns the bar (a robbery began).
    void StartEventRobbery();

    /// The fill fraction shown now.
    float Fraction() const;

    void Awake() override;
    void OnEnable() override;

  private:
    plat::Routine coFill(float time);
    void SetFrac(float f);
    void Finish();
};

}  // namespace mh
