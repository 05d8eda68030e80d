/*
 * Passes the operation "Pause" on to the Ui service, and does nothing when there is none.
 */
#include "engine/ui/pause_request.h"

#include "engine/scene/runtime.h"
#include "engine/ui/ui_service.h"

namespace engine {

void PauseRequest::Describe(Schema<PauseRequest>& s) { s.Op("Pause", &PauseRequest::Pause); }

void PauseRequest::Pause() {
    if (Ui* ui = GetRuntime().Find<Ui>()) ui->RequestPause();
}

}  // namespace engine
