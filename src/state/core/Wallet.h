#pragma once
// The player's cash as the rest of the game reaches it: the one entry for
// cash changes, the cash held, and the double-earnings rule.
//
// Every cash change of the game goes through Wallet::Change, the only caller
// of PlayerInfo::SaveMoney (the writer of the cash record). The rooms, their
// objects and the popups reach it through RoomRecords::SaveMoney (the rooms'
// seam, which tests replace to watch what the rooms pay); the code below the
// rooms (the coin, the game manager) calls it directly. Nothing else writes
// the cash: readers take a copy (Cash), and drawing code only reads.
//
// Held changes: while a change of the cash must wait (the VIP loan offer is
// open: the player weighs the offer against the cash shown), Hold makes
// Change queue every change, in order, and Release applies them in that
// order and stops holding. Nothing is dropped. A queue left by a scene that
// went away (Discard) is dropped with a warning: it belonged to that scene's
// player state.
//
// Double earnings: while they run (TimeControl::m_isX2Earning), the incomes
// of the rooms (Income_ByRoom and each room kind's income) are credited
// twice; loans, the gift machine, ads and spends never are. Credited is that
// rule, read by SaveMoney for the credit and by the coin for its "+" text,
// so the two always show the same amount.

#include "core/BigNumber.h"
#include "core/EconomyEnums.h"

namespace mh {

class PlayerInfo;

struct Wallet {
    /// Adds `amount` (negative to spend) of kind `kind` to the scene player's
    /// cash (PlayerInfo::SaveMoney: double earnings, income records, the floor
    /// at zero). Nothing without a player state.
    static void Change(const BigNumber& amount, TypeEarning kind);
    /// Cash changes wait from now on (queued by Change) until Release.
    static void Hold();
    /// Applies the waiting changes in order and stops holding.
    static void Release();
    /// Changes wait now.
    static bool Held();
    /// Changes waiting.
    static int Waiting();
    /// Drops the waiting changes and stops holding (a scene change).
    static void Discard();
    /// A copy of the scene player's cash; zero without a player state.
    static BigNumber Cash();

    /// Whether `kind` is doubled while double earnings run: the rooms' own
    /// incomes (Income_ByRoom and the nine room kinds'); false for every other
    /// kind and for values outside the enumeration.
    static bool DoublesWithX2(TypeEarning kind);
    /// What a change of `amount` of `kind` credits now: doubled while double
    /// earnings run and the kind doubles, else `amount` as it is.
    static BigNumber Credited(const BigNumber& amount, TypeEarning kind);

    /// The scene's player state (GameManager::m_PlayerInfo), or null.
    static PlayerInfo* Player();
};

}  // namespace mh
