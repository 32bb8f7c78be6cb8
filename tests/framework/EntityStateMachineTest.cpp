/*
 * Checks that EntityStateMachine disposes the current state before it starts the next, and that
 * setting null only ends the current one. The states write their Init and Dispose to a shared
 * trace, whose order is the proof.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/EntityStateMachine.h"

namespace {

using Tidewren::Tools::BaseDisposable;
using Tidewren::Tools::EntityStateMachine;
using Tidewren::Tools::IEntityState;

class TracedState final : public BaseDisposable, public IEntityState {
public:
    TracedState(std::vector<std::string>& trace, std::string name) : _trace(trace), _name(std::move(name)) {}
    void Init() override { _trace.push_back(_name + ".Init"); }

protected:
    // The base runs this hook once per object, so the machine's own disposal of states that have
    // already ended adds no second entry.
    void OnDispose() override { _trace.push_back(_name + ".Dispose"); }

private:
    std::vector<std::string>& _trace;
    std::string _name;
};

class Machine final : public EntityStateMachine {};

TEST(EntityStateMachineTest, EachStateEndsBeforeTheNextStartsAndNullOnlyEnds) {
    std::vector<std::string> trace;
    Machine machine;
    auto* s1 = machine.AddForDisposal<TracedState>(trace, "s1");
    auto* s2 = machine.AddForDisposal<TracedState>(trace, "s2");
    EXPECT_EQ(machine.CurrentState(), nullptr);
    machine.SetState(s1);
    machine.SetState(s2);
    machine.SetState(nullptr);
    EXPECT_EQ(machine.CurrentState(), s2) << "the disposed state stays referenced";
    machine.Dispose();  // every state disposed again by the owner's list: harmless
    EXPECT_EQ(trace, (std::vector<std::string>{"s1.Init", "s1.Dispose", "s2.Init", "s2.Dispose"}));
}

}  // namespace
