/*
 * Runs a character's logic program each update and passes the resulting action code to the
 * character. Attach makes the runner, perception and context, which the brain owns until Release,
 * and it must succeed before updates do useful work. The simple brain just steps its program,
 * while the companion brain first decides which program should run, from statuses, separation,
 * orders and idling. Its orders, calls and emotes arrive between updates and act by switching
 * programs, by changing whether the runner is interruptible, or by making the logic wait for an
 * emote.
 */
#include "ai/AiBrain.h"

#include "ai/AiCharacters.h"
#include "ai/AiCommandManager.h"
#include "ai/AiSuggestionControl.h"
#include "ai/AiLogic.h"
#include "ai/AiMailbox.h"
#include "ai/AiManager.h"
#include "foundation/memory/HeapAlloc.h"
#include "foundation/memory/HeapIds.h"
#include "resource/AiLogicBank.h"
#include "world/CameraManager.h"

namespace {

constexpr int32_t kGaugeLogic = 3;

// The manager's binder of one kind; none without a manager.
CAiLogicBinder* BinderOf(bool companion)
{
    CAiManager* manager = CAiManager::Get();
    if (manager == nullptr)
        return nullptr;
    return companion ? &manager->GetCompanionBinder() : &manager->GetEnemyBinder();
}

}  // namespace

// A destructor does not reach a derived override, so a derived brain has to clean up its own
// members in its own destructor.
CAiBrain::~CAiBrain() { CAiBrain::Release(); }

// A null character leaves the former character and key in place. Without the character service the
// key becomes -1.
void CAiBrain::SetCharacter(CActor* character)
{
    if (character == nullptr)
        return;
    m_character = character;
    IAiCharacters* characters = GetAiCharacters();
    m_key = characters != nullptr ? characters->GetHandle(character) : -1;
}

void CAiBrain::Attach(CActor* character, CAiMailbox* mailbox)
{
    if (character == nullptr)
        return;
    SetCharacter(character);
    CreateParts();
    // CreateBaseParts drops all the parts when one could not be made, so testing the context
    // covers the runner and perception too.
    if (m_context == nullptr)
        return;
    m_context->SetHandle(m_key);
    BindParts();
    if (m_perception != nullptr)
        m_perception->Attach(m_context, m_key);
    m_context->SetMailbox(mailbox);
    m_mailbox = mailbox;
    // Stays zero when there is no character service, which makes the start x 0.
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (IAiCharacters* characters = GetAiCharacters())
        characters->GetPosition(character, position);
    m_context->SetStartX(position[0]);
}

void CAiBrain::Release()
{
    // The runner was bound to the perception and context, so it lets go before they are deleted.
    if (m_runner != nullptr)
        m_runner->Release();
    DeleteInHeap(m_runner);
    DeleteInHeap(m_perception);
    DeleteInHeap(m_context);
    // Cleared pointers are what the null tests in the other methods rely on after a release.
    m_runner = nullptr;
    m_perception = nullptr;
    m_context = nullptr;
}

void CAiBrain::Update(float dt)
{
    if (m_runner != nullptr) {
        m_runner->Update(dt);
        m_output = m_runner->GetActionCode();
    }
    IAiCharacters* characters = GetAiCharacters();
    if (m_character != nullptr && characters != nullptr) {
        if (characters->HasKindData(m_character))
            characters->SetActionCode(m_character, m_output);
        // Stored after the runner's step, so the program works with this value from the next
        // update on.
        if (m_context != nullptr)
            m_context->SetGaugeValue(characters->GetGaugeValue(m_character, kGaugeLogic));
    }
    // Emptied last, so messages stay in the mailbox while the program runs.
    if (m_mailbox != nullptr)
        m_mailbox->Clear();
}

int32_t CAiBrain::SwitchProgram(int32_t logicIndex)
{
    if (m_runner == nullptr)
        return 0;
    m_runner->SwitchProgram(logicIndex);
    return m_runner->ResetToFirstState();
}

// Takes ownership of context, even on failure. The part pointers are overwritten without being
// freed, so they must be empty on entry.
void CAiBrain::CreateBaseParts(CAiLogicBinder* binder, CAiLogicContext* context)
{
    m_runner = NewInHeap<CAiLogicRunner>(kHeapGameResource);
    m_perception = NewInHeap<CAiPerception>(kHeapGameResource);
    m_context = context;
    if (m_runner == nullptr || m_perception == nullptr || m_context == nullptr) {
        // A virtual call: for a companion it also resets the emote. The context is already stored,
        // so it is deleted with the rest.
        Release();
        return;
    }
    m_runner->Bind(m_perception, m_context, binder, GetVariant());
}

// Returns 0 without a runner. The call stack is cleared after the jump so that no entries of the
// replaced program remain.
int32_t CAiSimpleBrain::GotoProgram(int32_t logicIndex)
{
    if (m_runner == nullptr)
        return 0;
    const int32_t result = m_runner->GotoProgram(logicIndex, 0);
    m_runner->ClearCallStack();
    return result;
}

void CAiSimpleBrain::CreateParts() { CreateBaseParts(BinderOf(false), NewInHeap<CAiLogicContext>(kHeapGameResource)); }

namespace {

constexpr int32_t kProgramCatchUp = 25;
constexpr int32_t kProgramStay = 30;
constexpr int32_t kProgramFollow = 31;
constexpr int32_t kProgramWon = 41;
constexpr int32_t kProgramLost = 42;
constexpr int32_t kProgramCancelled = 50;  // + the job
// Program indices from here up count as order programs; the idle, catch-up, status and stage-end
// programs lie below.
constexpr int32_t kOrderPrograms = 1000;
constexpr uint32_t kOrderProgramOffset = 0;
constexpr uint32_t kPreferredProgramOffset = 2;
constexpr uint32_t kOrderParamBOffset = 10;
constexpr uint32_t kCallKind2Offset = 18;
constexpr uint32_t kCallKind1Offset = 19;
constexpr int32_t kCultureShockMessage = 0;
// Beyond the camera's widened lower edge by more than this, a member is
// separated; twice as far on order 9961.
constexpr float kSeparatedOverrun = -1.1920929e-7f;
constexpr float kSeparatedOverrun9961 = -6.0f;

// Pairs each disabling status with the program that plays it. The bits are those set in
// kDisablingStatuses (0x41fbe), which leaves out bit 6, for example.
constexpr struct
{
    int32_t bit;
    int32_t program;
} kStatusPrograms[] = {{1, 10}, {2, 11}, {3, 12},  {4, 13},  {5, 14},  {7, 15},
                       {8, 16}, {9, 17}, {10, 18}, {11, 19}, {12, 20}, {18, 21}};

// An order without an entry, or a missing bank, gives a default view, so a caller has to test
// IsValid before relying on the row.
CParamRowView OrderRow(int32_t order)
{
    const CAiLogicBank* bank = GetAiLogicBank();
    const AiSuggestEntry* entry = bank != nullptr ? bank->GetSuggestEntry(order) : nullptr;
    return entry != nullptr ? entry->row : CParamRowView{};
}

}  // namespace

// The base destructor runs CAiBrain::Release, not the override below, so the emote is reset here
// while the context it was given still exists.
CAiLogicBrain::~CAiLogicBrain() { m_emote.Reset(); }

void CAiLogicBrain::Release()
{
    // Must precede the base release, which deletes the context the emote was given.
    m_emote.Reset();
    CAiBrain::Release();
}

void CAiLogicBrain::CreateParts() { CreateBaseParts(BinderOf(true), NewInHeap<CAiLogicContext>(kHeapGameResource)); }

void CAiLogicBrain::BindParts()
{
    m_suggestions.SetOwner(m_context);
    m_emote.SetContext(m_context);
}

bool CAiLogicBrain::HasDisablingStatus() const
{
    IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr || m_character == nullptr)
        return false;
    for (const auto& pair : kStatusPrograms)
        if (characters->TestStatusBit(m_character, pair.bit))
            return true;
    return false;
}

bool CAiLogicBrain::IsBusy() const
{
    return HasDisablingStatus() || (m_context != nullptr && m_context->IsSeparated());
}

// Drops the order parameters in the context but leaves currentOrder alone; SelectIdleProgram
// clears that later through ClearOrder. Being uninterruptible, the program keeps Update from
// choosing an idle one over it.
int32_t CAiLogicBrain::StartProgram(int32_t logicIndex)
{
    if (m_runner == nullptr)
        return 0;
    const int32_t result = m_runner->GotoProgram(logicIndex, 0);
    m_runner->ClearCallStack();
    if (m_context != nullptr)
        m_context->SetOrderParams(-1, -1);
    m_runner->SetInterruptible(false);
    return result;
}

// Returns false and leaves the running program untouched when the order has no valid row. An order
// matching either of the character's two preferred ones takes its program from offset 2 of the row
// instead of offset 0.
bool CAiLogicBrain::StartOrderProgram(int32_t order)
{
    const CParamRowView row = OrderRow(order);
    if (!row.IsValid() || m_runner == nullptr)
        return false;
    int32_t program = row.S16(kOrderProgramOffset);
    int32_t preferred[2] = {-1, -1};
    IAiCharacters* characters = GetAiCharacters();
    if (characters != nullptr && m_character != nullptr && characters->GetPreferredOrders(m_character, preferred) &&
        (order == preferred[0] || order == preferred[1]))
        program = row.S16(kPreferredProgramOffset);
    const int32_t result = m_runner->GotoProgram(program, 0);
    m_runner->ClearCallStack();
    if (m_context != nullptr)
        m_context->SetOrderParams(order, row.S16(kOrderParamBOffset));
    m_runner->SetInterruptible(false);
    return result != 0;
}

// Leaves orderOrigin as it is, because SelectIdleProgram uses it to tell that a joined order was
// already taken and must not be joined again.
void CAiLogicBrain::ClearOrder()
{
    currentOrder = -1;
    if (m_context != nullptr)
        m_context->SetOrderParams(-1, -1);
}

void CAiLogicBrain::SetOrder(int32_t order, int32_t origin)
{
    currentOrder = order;
    orderOrigin = origin;
    StartOrderProgram(order);
}

// Uses the character service, runner and context unchecked: Update calls it after testing the
// runner and context, and HasDisablingStatus has covered the service and the character.
void CAiLogicBrain::ForceStatusProgram()
{
    IAiCharacters* characters = GetAiCharacters();
    for (const auto& pair : kStatusPrograms) {
        if (characters->TestStatusBit(m_character, pair.bit) && m_runner->GetLogicIndex() != pair.program) {
            m_runner->GotoProgram(pair.program, 0);
            break;
        }
    }
    // Remembered after the status ends, so that SelectIdleProgram can let the member join an
    // urgent order it missed. A new order or a cancel clears it.
    m_context->SetForcedByStatus(true);
    orderOrigin = kOriginForced;
    ClearOrder();
}

void CAiLogicBrain::CatchUp()
{
    // A running catch-up program is left to go on until it turns interruptible; if the member is
    // still separated then, it starts over.
    if (m_runner->GetLogicIndex() != kProgramCatchUp || m_runner->IsInterruptible()) {
        m_runner->GotoProgram(kProgramCatchUp, 0);
        m_runner->SetInterruptible(false);
    }
    m_context->SetWasSeparated(true);
    orderOrigin = kOriginForced;
    ClearOrder();
}

// Reached when the program is interruptible. A member back from special order 1 joins order 9961,
// and one that was separated or disabled joins the urgent order. It stays on a joined order while
// the party does, and otherwise idles.
void CAiLogicBrain::SelectIdleProgram()
{
    const CAiCommandManager* commander = CAiCommandManager::Get();
    const int32_t urgent = commander != nullptr ? commander->GetUrgentOrder() : -1;
    if (orderOrigin == kOriginSpecial1) {
        SetOrder(9961, kOriginJoined9961);
        // StartOrderProgram has just made the runner uninterruptible. Undoing that lets this
        // method run again on later updates and notice when the party leaves the order.
        m_runner->SetInterruptible(true);
    } else if (orderOrigin != kOriginJoinedUrgent && IsUrgentOrder(urgent) &&
               (m_context->WasSeparated() || m_context->IsForcedByStatus())) {
        SetOrder(urgent, kOriginJoinedUrgent);
        m_runner->SetInterruptible(true);
    }
    if (orderOrigin == kOriginJoined9961 && commander != nullptr && commander->IsPartyOn9961())
        return;
    if (orderOrigin == kOriginJoinedUrgent && commander != nullptr && commander->IsPartyOnUrgent())
        return;
    ClearOrder();
    // 0 gives program 30 and 1 gives 31; other values keep the current program.
    const int32_t program = followFlag == 0 ? kProgramStay : (followFlag == 1 ? kProgramFollow : -1);
    // Jumping again on each update would keep restarting the idle program.
    if (program != -1 && m_runner->GetLogicIndex() != program) {
        m_runner->GotoProgram(program, 0);
        m_runner->ClearCallStack();
    }
}

// Sets the flag but does not clear it, and does nothing more once the member is separated.
void CAiLogicBrain::UpdateSeparation()
{
    IAiCharacters* characters = GetAiCharacters();
    IAiQuestField* field = GetAiQuestField();
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (m_context->IsSeparated() || field == nullptr || characters == nullptr || m_character == nullptr ||
        !characters->GetPosition(m_character, position))
        return;
    // An overrun of -2 separates a member normally, but not on order 9961, where it has to fall
    // below -6.
    const float limit = currentOrder == 9961 ? kSeparatedOverrun9961 : kSeparatedOverrun;
    if (field->GetOverrun(position) < limit)
        m_context->SetSeparated(true);
}

void CAiLogicBrain::Update(float dt)
{
    if (m_runner == nullptr || m_context == nullptr)
        return;
    // Comes before the program choice, so a member found separated can start catching up in the
    // same update.
    UpdateSeparation();
    m_suggestions.Update(dt);
    IAiCharacters* characters = GetAiCharacters();
    if (m_mailbox != nullptr) {
        for (const auto* node = m_mailbox->GetMessages().First(); node != m_mailbox->GetMessages().End();
             node = node->next) {
            const CAiMessage& message = node->value;
            // The shock is recorded when the gesture could start; a message whose gesture is
            // refused leaves no record.
            if (message.kind == kCultureShockMessage && m_emote.StartGesture(3) && characters != nullptr)
                characters->RecordCultureShock(message.source, message.argA, message.argB);
        }
    }
    if (m_emote.IsActive()) {
        // The logic waits while the emote plays.
        if (characters != nullptr && m_character != nullptr) {
            // A pending emote has its code written here, and in later states the command is
            // released. The program's action code is not sent in this branch.
            if (m_emote.GetState() == CAiEmoteRequest::kPending)
                m_emote.WriteCode();
            else
                characters->ReleaseCommand(m_character);
        }
        m_emote.Update(dt);
    } else {
        m_output = 0;
        if (m_runner->IsFlagA()) {
            // The order sets the priority: a member both disabled and separated gets the status
            // program first, and catches up once the status has gone.
            if (HasDisablingStatus()) {
                ForceStatusProgram();
            } else if (m_context->IsSeparated()) {
                CatchUp();
            } else {
                // Program 25 with the separation over means the member has caught up, so idling
                // now picks the stay program (30) rather than following.
                if (m_runner->GetLogicIndex() == kProgramCatchUp)
                    followFlag = 0;
                if (m_runner->IsInterruptible())
                    SelectIdleProgram();
                else
                    m_context->ClearTransitionFlag();
            }
        }
        // Runs after the choice above, so a program just selected takes its first step in this
        // update.
        m_runner->Update(dt);
        m_output = m_runner->GetActionCode();
        // A stale character keeps its mailbox until the agent goes.
        if (GetCharacter() == nullptr || characters == nullptr || characters->Resolve(m_key) == nullptr)
            return;
        if (characters->HasKindData(m_character))
            characters->SetActionCode(m_character, m_output);
        m_context->SetGaugeValue(characters->GetGaugeValue(m_character, kGaugeLogic));
    }
    // Also done while an emote plays, so messages that came in meanwhile do not wait for the
    // program.
    if (m_mailbox != nullptr)
        m_mailbox->Clear();
}

int32_t CAiLogicBrain::OfferSuggestion(int32_t place, int32_t group, int32_t cycleKind)
{
    const int32_t id = m_suggestions.ShowBalloon(place, group, cycleKind);
    if (id == -1)
        return -1;
    if (cycleKind == 0)
        m_emote.StartGesture(1);
    return id;
}

// The context learns the value when the reaction starts; a refused one leaves the old value.
void CAiLogicBrain::React(int32_t value)
{
    if (m_emote.StartReaction(value) && m_context != nullptr)
        m_context->SetBrainValue(value);
}

void CAiLogicBrain::ReceiveOrder(int32_t order, int32_t cycleKind)
{
    // Read before the balloon is hidden, as the later branches need to know whether the order was
    // this member's suggestion.
    const bool chosen = m_suggestions.HasBalloon() && order == m_suggestions.GetChosen();
    // A busy member closes its balloon and may note that its suggestion was accepted, but keeps
    // its current order and program.
    if (IsBusy()) {
        if (m_suggestions.HasBalloon()) {
            m_suggestions.HideBalloon(chosen ? 1 : 0);
            if (chosen && m_context != nullptr)
                m_context->SetOrderAccepted(true);
        }
        return;
    }
    currentOrder = order;
    // Cycle kinds 0, 1 and 2 have the same numbers as the normal and special origins, so kind 1
    // later makes SelectIdleProgram join order 9961.
    orderOrigin = cycleKind;
    if (m_context != nullptr) {
        m_context->SetForcedByStatus(false);
        m_context->SetWasSeparated(false);
    }
    if (chosen) {
        if (cycleKind == 0) {
            if (!HasDisablingStatus())
                React(1);
            SetGameCameraTargetObject(m_key);
        }
        m_suggestions.HideBalloon(1);
        if (m_context != nullptr)
            m_context->SetOrderAccepted(true);
    } else {
        if (m_suggestions.HasBalloon())
            m_suggestions.HideBalloon(0);
        if (m_context != nullptr)
            m_context->SetOrderAccepted(false);
        const int32_t band = m_suggestions.GetBand(order);
        if (cycleKind == 0 && m_context != nullptr && !m_context->IsSeparated()) {
            static constexpr int32_t kReactions[4] = {1, 2, 3, 4};
            // Bands 0 to 3 map to reactions 1 to 4, so band 2 gives 3; a band outside that range
            // gives 2.
            React(band >= 0 && band <= 3 ? kReactions[band] : 2);
        }
    }
    // The program is set at once, but if a reaction started, Update does not step it until the
    // emote is over.
    StartOrderProgram(order);
}

void CAiLogicBrain::CancelOrder()
{
    // Hidden before the busy test, so a disabled or separated member loses its balloon too.
    m_suggestions.HideBalloon(0);
    if (IsBusy() || m_context == nullptr)
        return;
    m_context->SetForcedByStatus(false);
    m_context->SetWasSeparated(false);
    int32_t job = 0;
    IAiCharacters* characters = GetAiCharacters();
    if (characters == nullptr || m_character == nullptr || !characters->GetJob(m_character, &job))
        job = 0;
    // Each job has its own program: job 3 starts 53. An unknown job counts as 0 and starts 50.
    StartProgram(kProgramCancelled + job);
}

void CAiLogicBrain::ReceiveCall(int32_t kind)
{
    IAiCharacters* characters = GetAiCharacters();
    // Action state 601 blocks every call except kind 0, the player's own.
    const bool acting =
        characters != nullptr && m_character != nullptr && characters->GetActionState(m_character) == 601 && kind != 0;
    if (IsBusy() || acting || m_runner == nullptr)
        return;
    int32_t response = 0;
    if (kind == 0) {
        response = 3;
    } else if (kind == 1 || kind == 2) {
        const CParamRowView row = OrderRow(currentOrder);
        const uint32_t offset = kind == 1 ? kCallKind1Offset : kCallKind2Offset;
        const bool noOrder = currentOrder == -1 && m_context != nullptr && !m_context->IsSeparated();
        // Kinds 1 and 2 are answered when the current order's row has a nonzero byte for that
        // kind, or when there is no order. Kind 1 then gives response 2, and kind 2 gives response
        // 1.
        if ((currentOrder != -1 && row.U8(offset) != 0) || noOrder)
            response = kind == 1 ? 2 : 1;
    } else if (kind == 3) {
        // Returns before the runner is made interruptible, so an event nearby does not end the
        // current program.
        m_emote.StartResponse(5);
        return;
    }
    if (response == 0)
        return;
    // Once the response is over, Update may replace the program with an idle one, which also
    // clears the order.
    m_runner->SetInterruptible(true);
    m_emote.StartResponse(response);
}

// A separated member keeps its program. The index test keeps a repeated call from restarting the
// ending program.
void CAiLogicBrain::OnStageEnd(bool lost)
{
    m_suggestions.HideBalloon(0);
    if (m_context == nullptr || m_context->IsSeparated() || m_runner == nullptr)
        return;
    const int32_t program = lost ? kProgramLost : kProgramWon;
    if (m_runner->GetLogicIndex() != program)
        StartProgram(program);
}

bool CAiLogicBrain::IsOnOrderProgram() const
{
    return m_runner != nullptr && m_runner->GetLogicIndex() >= kOrderPrograms;
}

// Without the service or a character, the action tests are skipped and IsBusy decides alone.
bool CAiLogicBrain::TestAvailability() const
{
    IAiCharacters* characters = GetAiCharacters();
    if (characters != nullptr && m_character != nullptr) {
        switch (characters->GetActionState(m_character)) {
        case 3:
        case 4:
        case 5:
        case 6:
        case 201:
        case 209:
            return false;
        default:
            break;
        }
        if (characters->GetComponent19Word(m_character) == 450)
            return false;
    }
    return !IsBusy();
}

bool CAiLogicBrain::IsAvailable() const
{
    return TestAvailability() && m_runner != nullptr && m_runner->IsInterruptible();
}

// Leaves out the interruptible test, so a member in the middle of an order program can still
// qualify.
bool CAiLogicBrain::IsAvailableSpecial() const { return TestAvailability(); }

float CAiLogicBrain::GetSideOffset() const { return m_perception != nullptr ? m_perception->GetOffset(1) : 0.0f; }
