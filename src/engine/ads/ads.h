// Adverts: the advert service the game's controllers talk to - initialise
// with the application identifier, interstitials (create, load, is loaded,
// show), empty requests, and the ONE rewarded-video object shared by every
// scene with its failed-to-load, rewarded and closed notices. Notices are
// delivered in the input stage of a frame and only to handlers whose scene is
// still loaded. Two networks stand behind it: SimulatedAdNetwork (the game's
// own: fills after a delay, shows a card with a countdown and a close, the
// frontend pauses while IsShowing()) and ScriptedAdNetwork (headless runs and
// tests: the script says what is ready, what fails and when an advert closes).
// Every call and notice writes an "ad" trace event.
#pragma once
#include "engine/ads/ad_service.h"
#include "engine/ads/scripted_ad_network.h"
#include "engine/ads/simulated_ad_network.h"
