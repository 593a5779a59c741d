/*
 * Spawns copies of a template by counting frames: Start makes the first copy, LateUpdate counts
 * and makes the later ones, and both go through Release.
 */
#include "game/rooms/hospital/TableHospitalInstancer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Reflect.h"

namespace game {

PORCELAIN_COMPONENT(TableHospitalInstancer) {
  t.Field("table", &TableHospitalInstancer::table, "the template copied (a trolley that carries its own mover)");
  t.Field("cont", &TableHospitalInstancer::cont);
  t.Field("time", &TableHospitalInstancer::time, "frames counted between two copies");
}

void TableHospitalInstancer::Start() { Release(); }

void TableHospitalInstancer::LateUpdate() {
  // With time at 1, cont goes from 0 to 1 on one frame, and on the next 1 < 1 fails, so a copy is
  // made.
  if (cont < time) {
    ++cont;
    return;
  }
  Release();
  cont = 0;
}

void TableHospitalInstancer::Release() {
  const engine::GameObject* tmpl = table.get();
  if (!tmpl) {
    if (!reported_) engine::Log::Error("TableHospitalInstancer on '" + gameObject()->name() + "': no template (table) to copy");
    reported_ = true;
    return;
  }
  engine::Instantiate(*tmpl, transform().position(), 0);
}

}  // namespace game
