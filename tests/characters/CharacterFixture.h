#pragma once
// What the character tests share: an animator that records what it was told
// and a way to put a character with an agent and a model on the floor.

#include <string>
#include <string_view>
#include <vector>

#include "characters/AIControl.h"
#include "platform/Engine.h"
#include "platform/NavigationAgent.h"
#include "platform/NavigationFixture.h"

namespace mh::test {

/// An animator that records what it was told.
class FakeAnimator : public plat::Component, public ICharacterAnimator {
  public:
    void Play(std::string_view state) override {
        m_state = state;
        plays.emplace_back(state);
    }
    float speed() const override { return m_speed; }
    void SetSpeed(float s) override { m_speed = s; }
    std::string_view currentState() const override { return m_state; }
    std::vector<std::string> plays;

  private:
    std::string m_state;
    float m_speed = 1;
};

/// A character of type C at `pos` with an agent of `speed` and a model
/// carrying a FakeAnimator; `setup` runs before the components wake.
template <typename C, typename F>
C* SpawnCharacter(const plat::Vec3& pos, float speed, F setup) {
    plat::GameObject* obj = plat::Engine::Get().CreateObject("Character");
    obj->transform()->SetPosition(pos);
    plat::GameObject* model = plat::Engine::Get().CreateObject("Model", obj->transform());
    plat::CreationBatch batch;
    auto* agent = obj->AddComponent<plat::NavAgent>();
    agent->speed = speed;
    agent->acceleration = 8;
    agent->radius = 0.3f;
    auto* character = obj->AddComponent<C>();
    model->AddComponent<FakeAnimator>();
    setup(*character);
    return character;
}

template <typename C>
C* SpawnCharacter(const plat::Vec3& pos, float speed = 2) {
    return SpawnCharacter<C>(pos, speed, [](C&) {});
}

inline FakeAnimator* AnimOf(const AIControl* c) {
    return dynamic_cast<FakeAnimator*>(c->animator());
}

}  // namespace mh::test
