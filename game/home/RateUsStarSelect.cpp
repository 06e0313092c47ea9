/*
 * A tapped star reports its own index to the popup, which then lights or darkens the whole row.
 */
#include "game/home/RateUsStarSelect.h"

#include "game/home/RateUsController.h"

void RateUsStarSelect::StarClick() {
    if (RateUsController* rate = RateUsController::instance.Get()) rate->SetStarClick(index);
}

void RateUsStarSelect::SetActive() {
    if (imgStar) imgStar->SetActive(true);
}

void RateUsStarSelect::SetDeActive() {
    if (imgStar) imgStar->SetActive(false);
}
