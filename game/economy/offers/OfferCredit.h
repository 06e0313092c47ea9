#pragma once
// Hooks the reward table into the offers' grants. Called once by the app before the store starts.
namespace OfferCredit {
void Install();
}
