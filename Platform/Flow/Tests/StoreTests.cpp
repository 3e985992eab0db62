/*
 * Checks how a store runs, combines and cancels effects, and when it renders. The small features
 * here append notes to a text, so the final string shows which effects got through and in what
 * order. Tests hand an effect to the reducer inside an action, then move a manual clock instead of
 * waiting.
 */
#include <Testing/ManualClock.h>
#include <Testing/TestStore.h>

#include <QWidget>

using namespace lumagrid;

namespace {

struct Notes {
    struct State {
        QString text;
    };
    struct Note {
        QString text;
    };
    /// Lets a test hand the store any effect.
    struct Do {
        std::function<Effect<Note>()> effect;
    };
    using Action = OneOf<Binding<State>, Note, Do>;
    enum class CancelID { job };

    // A binding changes the state directly, a note is appended, and only a Do action yields an
    // effect.
    static Effect<Action> reduce(State& state, const Action& action)
    {
        if (const auto* binding = action.as<Binding<State>>())
            binding->apply(state);
        if (const auto* note = action.as<Note>())
            state.text += note->text;
        const auto* work = action.as<Do>();
        return work ? work->effect() : Effect<Note>();
    }
};

struct Pair {
    struct State {
        Notes::State left, right;
    };
    struct Left {
        Notes::Action action;
    };
    struct Right {
        Notes::Action action;
    };
    using Action = OneOf<Left, Right>;

    static Effect<Action> reduce(State& state, const Action& action)
    {
        if (const auto* left = action.as<Left>())
            return Notes::reduce(state.left, left->action).as<Left>();
        // The unchecked dereference relies on Action having just these two cases.
        return Notes::reduce(state.right, action.as<Right>()->action).as<Right>();
    }
};

using NoteEffect = Effect<Notes::Note>;

NoteEffect after(double seconds, const QString& text)
{
    return NoteEffect::run([=](Send<Notes::Note> send) -> Task<> {
        // Uncancellable, so that only the store can keep a cancelled effect quiet.
        co_await uncancellable(sleepFor(seconds));
        send({text});
    });
}

Notes::Do run(const NoteEffect& effect)
{
    return {[=] { return effect; }};
}

} // namespace

TEST(Store, CombinesAndCancelsEffects)
{
    constexpr auto job = Notes::CancelID::job;
    struct Case {
        NoteEffect first, second;
        const char* text;
    };
    // The delays give the order. In the first row b comes at 1 and a at 2, hence "ba"; in the
    // second d is sent at once, a follows at 2 and b at 3, then c. In the third the later effect
    // replaces the one with the same identifier. In the fourth cancelling silences only a, so what
    // follows it still runs, whereas in the fifth the identifier covers the whole chain and only d
    // is left.
    const Case cases[] = {
        {after(2, "a").with(after(1, "b")), {}, "ba"},
        {after(2, "a").then(after(1, "b")).then({"c"}), NoteEffect::send({"d"}), "dabc"},
        {after(1, "a").cancellable(job), after(2, "b").cancellable(job), "b"},
        {after(1, "a").cancellable(job).then({"b"}).with(after(3, "c")), NoteEffect::cancel(job), "bc"},
        {after(1, "a").with(after(1, "b")).then({"c"}).cancellable(job), NoteEffect::cancel(job).with(after(1, "d")),
         "d"},
    };
    auto& clock = ManualClock::install();
    for (const auto& [first, second, text] : cases) {
        const TestStore<Notes> store({});
        store.send(run(first));
        store.send(run(second));
        clock.advance(10);
        EXPECT_EQ(store->text, text);
        EXPECT_TRUE(store.isIdle());
    }
}

TEST(Store, EachChildHasItsOwnCancellationIdentifiers)
{
    auto& clock = ManualClock::install();
    const TestStore<Pair> store({});
    const auto left = store.scope<Pair::Left>(&Pair::State::left);
    const auto right = store.scope<Pair::Right>(&Pair::State::right);
    left.send(run(after(1, "l").cancellable(Notes::CancelID::job)));
    right.send(run(after(1, "r").cancellable(Notes::CancelID::job)));
    // Both children use the same identifier, yet this must stop only the right one's effect.
    right.send(run(NoteEffect::cancel(Notes::CancelID::job)));
    clock.advance(1);
    EXPECT_EQ(left->text + right->text, "l");
}

TEST(Store, AHiddenViewRestsAndCatchesUpAndADeletedOneIsForgotten)
{
    const StoreOf<Notes> store({}, Notes::reduce);
    QStringList rendered;
    auto view = std::make_unique<QWidget>();
    store.observe(view.get(), [&](const Notes::State& state) { rendered.append(state.text); });
    store.send(Notes::Note{"a"});
    // Still hidden, so neither this nor the note before it renders; show() then renders once, with
    // "b".
    store.bind (&Notes::State::text)("b");
    view->show();
    // Both notes are queued while the action is being handled, so they share one render, "bcd".
    store.send(run(NoteEffect::send({"c"}).then({"d"})));
    view.reset();
    store.send(Notes::Note{"e"});
    EXPECT_EQ(rendered, QStringList({"", "b", "bcd"}));
}

TEST(Store, ItsEffectsEndWithIt)
{
    auto& clock = ManualClock::install();
    // The temporary store dies at the end of this statement. Its sleeps are shielded from
    // cancellation, so the tasks themselves must be destroyed for the sleepers to go.
    StoreOf<Notes>({}, Notes::reduce).send(run(after(1, "a").with(after(2, "b")).cancellable(Notes::CancelID::job)));
    EXPECT_EQ(clock.sleeperCount(), 0u);
}
