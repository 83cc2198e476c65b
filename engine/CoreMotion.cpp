// The engine's forces and motion: pair interactions, viscosity, gravity, spin, brake and the
// speed limit, then ageing, splitting and moving into the next grid.
#include "engine/CoreMember.h"

#include "engine/GeneralStyle.h"
#include "foundation/Random.h"

#include <cmath>

namespace app {

namespace {

// The per-particle settings of an item that the forces pass reads for the first particle of a
// pair.
struct FORCE_SETTINGS {
  // The strengths and reaches read for the first particle of each pair; ComputeForces loads them
  // again only when the particle's SettingsIndex differs from the one last loaded, since
  // consecutive particles often share settings.
  double Repulsion;
  double RepulsionArea;
  double Gravity;
  double GravityArea;
  double Brake;
  double Viscosity;
  double ViscosityArea;
  double LimitedSpeed;
  double SpinAngle;
  double SpinAngleWiggle;
  int32_t SpinStep;
  bool UseLimitedSpeed;
  bool UseSpin;
};

void LoadForceSettings(const PARTICLE_INFO_ITEM &item, FORCE_SETTINGS &s) {
  s.Repulsion = BRUSHMOTE_FIELD(double, item, Repulsion);
  s.RepulsionArea = BRUSHMOTE_FIELD(double, item, RepulsionArea);
  s.Gravity = BRUSHMOTE_FIELD(double, item, Gravity);
  s.GravityArea = BRUSHMOTE_FIELD(double, item, gravityArea);
  s.Brake = BRUSHMOTE_FIELD(double, item, Brake);
  s.Viscosity = BRUSHMOTE_FIELD(double, item, Viscosity);
  s.ViscosityArea = BRUSHMOTE_FIELD(double, item, ViscosityArea);
  s.LimitedSpeed = BRUSHMOTE_FIELD(double, item, LimitedSpeed);
  s.SpinAngle = BRUSHMOTE_FIELD(double, item, SpinAngle);
  s.SpinAngleWiggle = BRUSHMOTE_FIELD(double, item, SpinAngleWiggle);
  s.SpinStep = BRUSHMOTE_FIELD(int32_t, item, SpinStep);
  s.UseLimitedSpeed = BRUSHMOTE_FIELD(bool, item, UseLimitedSpeed);
  s.UseSpin = BRUSHMOTE_FIELD(bool, item, UseSpin);
}

// P's side of the pair interactions of one forces pass.
struct PAIR_SOURCE {
  // Fractions are in cell units, in [0, 1), taken from the 1/32768 steps of FractionX and
  // FractionY.
  double X, Y; // P's fraction of its cell
  double VelocityX, VelocityY;
  const FORCE_SETTINGS *Settings;
  // Compared with each neighbour's SettingsIndex so that a neighbour with the same settings reuses
  // P's strengths without an item lookup.
  int32_t SettingsIndex;
  const PARTICLE_INFO_ITEM *Items;
  RandomGenerator *Random; // the engine's generator, for the random push
};

// Interacts P (accumulator acc) with the particles from slot `from` on of a cell that lies
// (dc, dr) cells from P's, whose accumulators start at `row`. Every value is read into locals
// first, so that the stores into the neighbours' accumulators cannot force reloads.
#if defined(__GNUC__)
__attribute__((always_inline))
#endif
inline void
Interact(const PAIR_SOURCE &source, SUM &acc, const CELL &other, int32_t from, int32_t dc,
         int32_t dr, SUM *row) {
  // Only the slots below Count hold particles, so only their accumulators are written; for P's own
  // cell, `from` is k + 1, so each pair in a cell is met once.
  const int32_t count = other.Count;
  if (from >= count)
    return;
  const FORCE_SETTINGS &ps = *source.Settings;
  const double gravity = ps.Gravity;
  const double repulsion = ps.Repulsion;
  const double viscosity = ps.Viscosity;
  const double gravityArea = ps.GravityArea;
  const double repulsionArea = ps.RepulsionArea;
  const double viscosityArea = ps.ViscosityArea;
  // A random push is needed only when a force could act, since the force direction dx / d is
  // undefined for two particles in the same spot.
  const bool randomPush = gravity > 0 || repulsion > 0;
  // P's offset to the other cell's corner; adding Q's fraction gives the vector from P to Q in
  // cell units.
  const double px = dc - source.X;
  const double py = dr - source.Y;
  const double pvx = source.VelocityX;
  const double pvy = source.VelocityY;
  const double unit = 1.0 / FractionUnit;
  double forceX = acc.ForceX;
  double forceY = acc.ForceY;
  double flowX = acc.FlowX;
  double flowY = acc.FlowY;
  double flowWeight = acc.FlowWeight;
  for (int32_t j = from; j < count; ++j) {
    const PARTICLE &q = other.Slots[j];
    // (cell difference - P's fraction) + Q's fraction
    const double dx = px + q.FractionX * unit;
    const double dy = py + q.FractionY * unit;
    const double d2 = dx * dx + dy * dy;
    // Only pairs less than one cell width apart interact, so the five neighbour cells visited
    // cover every possible partner.
    if (d2 > 1)
      continue;
    SUM &e = row[j];
    double fx, fy;
    if (d2 > 0) {
      // Q's strengths: most neighbours share P's settings.
      double qGravity = gravity;
      double qRepulsion = repulsion;
      double qViscosity = viscosity;
      if (q.SettingsIndex != source.SettingsIndex) {
        const PARTICLE_INFO_ITEM &qi = source.Items[q.SettingsIndex];
        qGravity = BRUSHMOTE_FIELD(double, qi, Gravity);
        qRepulsion = BRUSHMOTE_FIELD(double, qi, Repulsion);
        qViscosity = BRUSHMOTE_FIELD(double, qi, Viscosity);
      }
      const double d = std::sqrt(d2);
      double m = 0;
      // Gravity falls linearly with distance and repulsion with squared distance; a positive m
      // pulls P toward Q. For example, with d = 0.5 and GravityArea 1, t = 0.5 and the pull is
      // Gravity × qGravity × 0.5.
      const double t = 1 - d * gravityArea;
      if (t > 0)
        m += gravity * qGravity * t;
      const double u = 1 - d2 * repulsionArea;
      if (u > 0)
        m -= repulsion * qRepulsion * u;
      fx = m * dx / d;
      fy = m * dy / d;
      // Each side gains the other's velocity weighted by the other's viscosity, so a particle with
      // Viscosity 0 does not drag its neighbours.
      const double w = 1 - d * viscosityArea;
      if (w > 0) {
        const double qw = qViscosity * w;
        flowX += q.VelocityX * qw;
        flowY += q.VelocityY * qw;
        flowWeight += qw;
        const double pw = viscosity * w;
        e.FlowX += pvx * pw;
        e.FlowY += pvy * pw;
        e.FlowWeight += pw;
      }
    } else if (randomPush) {
      const int32_t r1 = source.Random->Next();
      const int32_t r2 = source.Random->Next();
      // Each axis gets a push in [0, 0.01] when both particles share a spot; Q takes the opposite
      // push through the shared lines below.
      fx = r1 * 0.01 / RandomMax;
      fy = r2 * 0.01 / RandomMax;
    } else {
      fx = 0;
      fy = 0;
    }
    forceX += fx;
    forceY += fy;
    // Q receives the force opposite to P's, so each pair is computed once, from whichever of the
    // two particles is visited first.
    e.ForceX -= fx;
    e.ForceY -= fy;
  }
  acc.ForceX = forceX;
  acc.ForceY = forceY;
  acc.FlowX = flowX;
  acc.FlowY = flowY;
  acc.FlowWeight = flowWeight;
}

// Rotates a velocity by base angle a and a random spread s (radians); with both 0 nothing
// happens and no random number is drawn. Positive angles turn counter-clockwise on the screen
// (y points down).
void Rotate(RandomGenerator &random, double &vx, double &vy, double a, double s) {
  if (a == 0 && s == 0)
    return;
  // The angle is uniform in [a − s/2, a + s/2]. For example, a = π/2 and v = (1, 0) give (0, −1),
  // which points up on the screen.
  double angle = a + s * random.Next() / RandomMax - s / 2;
  double c = std::cos(angle);
  double n = std::sin(angle);
  double x = vx * c + vy * n;
  double y = -vx * n + vy * c;
  vx = x;
  vy = y;
}

} // namespace

void Core::ComputeForces(const GENERALSTYLE &general) {
  CoreMember &m = *Member;
  // Without rows there are no cells or sums to walk.
  if (m.Rows == 0)
    return;
  const PARTICLE_INFO_ITEM *items = m.ParticleInfos.GetItems();
  const ROWSPAN *spans = m.CellSpans.GetItems();
  CELL *cells = m.Cells.GetWritableItems();
  const int32_t columns = m.Columns;
  const double unit = 1.0 / FractionUnit;

  int32_t cachedIndex = -1;
  FORCE_SETTINGS ps = {};
  for (int32_t r = 0; r < m.Rows; ++r) {
    const ROWSPAN span = spans[r];
    if (span.First > span.Last)
      continue;
    // Two row buffers alternate: row r's sums already hold the shares that row r − 1 put into
    // them, and row r puts shares into row r + 1's buffer.
    SUM *sums = m.Sums[r % 2].GetWritableItems();
    SUM *nextSums = m.Sums[(r + 1) % 2].GetWritableItems();
    for (int32_t c = span.First; c <= span.Last; ++c) {
      CELL &cell = cells[static_cast<ptrdiff_t>(r) * columns + c];
      const int32_t count = cell.Count;
      for (int32_t k = 0; k < count; ++k) {
        PARTICLE &p = cell.Slots[k];
        if (p.SettingsIndex != cachedIndex) {
          cachedIndex = p.SettingsIndex;
          LoadForceSettings(items[cachedIndex], ps);
        }
        SUM &s = sums[c * CellCapacity + k];
        const double pfx = p.FractionX * unit;
        const double pfy = p.FractionY * unit;
        const double pvx = p.VelocityX;
        const double pvy = p.VelocityY;
        PAIR_SOURCE source = {pfx, pfy, pvx, pvy, &ps, cachedIndex, items, &m.Random};
        // The accumulator starts with what earlier particles have already added to P, because
        // pairs are visited only from the earlier particle's side.
        SUM acc = s; // P's accumulator, with the shares of the particles before it
        const CELL *here = &cell;
        // Particles lie in columns 1 .. Columns − 2 and rows 1 .. Rows − 2, since Place rejects
        // anything else, so c − 1, c + 1 and the row below stay inside the grid.
        const CELL *below = here + columns;
        // Only the half-neighbourhood (later slots in the same cell, the right cell and the three
        // cells below) is visited; the other half reaches P from earlier cells.
        Interact(source, acc, here[0], k + 1, 0, 0, sums + c * CellCapacity);
        Interact(source, acc, here[1], 0, 1, 0, sums + (c + 1) * CellCapacity);
        Interact(source, acc, below[-1], 0, -1, 1, nextSums + (c - 1) * CellCapacity);
        Interact(source, acc, below[0], 0, 0, 1, nextSums + c * CellCapacity);
        Interact(source, acc, below[1], 0, 1, 1, nextSums + (c + 1) * CellCapacity);

        double vx = pvx;
        double vy = pvy;
        // Spin rotates the velocity every SpinStep turns of age, never at age 0.
        if (ps.UseSpin && p.Age != 0 && ps.SpinStep > 0 && p.Age % ps.SpinStep == 0)
          Rotate(m.Random, vx, vy, ps.SpinAngle, ps.SpinAngleWiggle);
        const double weight = acc.FlowWeight;
        if (weight > 0) {
          const double meanX = acc.FlowX / weight;
          const double meanY = acc.FlowY / weight;
          // Blending toward the neighbours' weighted mean velocity is capped at Viscosity; for
          // example, weight 0.5 and Viscosity 0.8 give t = 0.4.
          const double t = ps.Viscosity * (weight < 1 ? weight : 1);
          vx = (1 - t) * vx + t * meanX;
          vy = (1 - t) * vy + t * meanY;
        }
        vx += acc.ForceX;
        vy += acc.ForceY;
        double gx, gy;
        GravityAt(general, c + pfx, r + pfy, m.Columns, m.Rows, gx, gy);
        vx += gx;
        vy += gy;
        // A Brake of 1 or more leaves the velocity unchanged.
        if (ps.Brake < 1) {
          vx *= ps.Brake;
          vy *= ps.Brake;
        }
        if (ps.UseLimitedSpeed) {
          const double speed = std::sqrt(vx * vx + vy * vy);
          // Scales the velocity down to LimitedSpeed while keeping its direction; for example,
          // speed 4 with limit 2 halves both components.
          if (speed > ps.LimitedSpeed) {
            vx *= ps.LimitedSpeed / speed;
            vy *= ps.LimitedSpeed / speed;
          }
        }
        p.VelocityX = static_cast<float>(vx);
        p.VelocityY = static_cast<float>(vy);
        // Clears the entry so that the buffer is zero when it serves again as the next row's
        // buffer two rows later.
        s = SUM{};
      }
    }
  }
}

// ---- Moving ----

int32_t CoreMember::Place(const PARTICLE &p, int32_t column, int32_t row, double angle,
                          double spread, int32_t generations, double lively) {
  double vx = p.VelocityX;
  double vy = p.VelocityY;
  // The copy's velocity is turned, with the position advanced by the turned velocity times Lively.
  Rotate(Random, vx, vy, angle, spread);
  const double x = column + p.FractionX / double(FractionUnit) + vx * lively;
  const double y = row + p.FractionY / double(FractionUnit) + vy * lively;
  // A copy outside the interior, or one landing in a full cell, is dropped and counts 0, so the
  // caller gives up its settings reference.
  if (!IsInterior(x, y))
    return 0;
  const int32_t c = static_cast<int32_t>(x);
  const int32_t r = static_cast<int32_t>(y);
  CELL &cell = NextCellItems[static_cast<ptrdiff_t>(r) * Columns + c];
  if (cell.Count == CellCapacity)
    return 0;
  PARTICLE &copy = cell.Slots[cell.Count++];
  copy.FractionX = FractionOf(x, c);
  copy.FractionY = FractionOf(y, r);
  copy.VelocityX = static_cast<float>(vx);
  copy.VelocityY = static_cast<float>(vy);
  // The copy ages by one turn and keeps the parent's settings and Sample; the caller chooses its
  // Generations.
  copy.Age = p.Age + 1;
  copy.SettingsIndex = p.SettingsIndex;
  copy.Generations = generations;
  copy.Sample = p.Sample;
  // Keeps the next grid's row span a superset of its occupied columns for the next passes.
  Widen(NextSpanItems[r], c, c);
  return 1;
}

void Core::Move(const GENERALSTYLE &general) {
  CoreMember &m = *Member;
  if (m.Rows == 0)
    return;
  const double lively = general.Lively;
  m.NextCellItems = m.NextCells.GetWritableItems();
  m.NextSpanItems = m.NextCellSpans.GetWritableItems();
  const PARTICLE_INFO_ITEM *items = m.ParticleInfos.GetItems();
  ROWSPAN *spans = m.CellSpans.GetWritableItems();
  CELL *cells = m.Cells.GetWritableItems();
  int32_t placedTotal = 0;
  for (int32_t r = 0; r < m.Rows; ++r) {
    const ROWSPAN span = spans[r];
    for (int32_t c = span.First; c <= span.Last; ++c) {
      CELL &cell = cells[static_cast<ptrdiff_t>(r) * m.Columns + c];
      const int32_t count = cell.Count;
      // Emptying each cell as it is read leaves Cells empty, so after the swap it can serve as the
      // next turn's NextCells.
      cell.Count = 0;
      for (int32_t k = 0; k < count; ++k) {
        const PARTICLE &p = cell.Slots[k];
        // Releases never move items, so the pointer stays valid through the pass.
        const PARTICLE_INFO_ITEM &item = items[p.SettingsIndex];
        // A particle at the end of its Life gives up its settings reference and is not carried
        // over.
        if (p.Age >= BRUSHMOTE_FIELD(int32_t, item, Life)) {
          m.ParticleInfos.Release(p.SettingsIndex);
          continue;
        }
        bool split = false;
        // Only particles with generations left, and older than 0, may split, each turn with
        // probability SplitRate.
        if (BRUSHMOTE_FIELD(bool, item, UseSplit) && p.Age != 0 && p.Generations > 0)
          split = m.Random.Next() / static_cast<double>(RandomMax) <=
                  BRUSHMOTE_FIELD(double, item, SplitRate);
        int32_t placed = 0;
        if (!split) {
          placed = m.Place(p, c, r, 0, 0, p.Generations, lively);
        } else {
          const double spread = BRUSHMOTE_FIELD(double, item, SplitAngleWiggle);
          const int32_t mode = BRUSHMOTE_FIELD(int32_t, item, SplitMode);
          const int32_t step1 = BRUSHMOTE_FIELD(int32_t, item, SplitStep1);
          const int32_t step2 = BRUSHMOTE_FIELD(int32_t, item, SplitStep2);
          const int64_t lag = BRUSHMOTE_FIELD(int32_t, item, SplitLag);
          const bool hit1 = step1 > 0 && p.Age % step1 == 0;
          if (hit1)
            placed += m.Place(p, c, r, BRUSHMOTE_FIELD(double, item, SplitAngle1), spread,
                              p.Generations - 1, lively);
          // In mode 1, a hit on step 1 replaces the straight copy with two copies turned by
          // SplitAngle1 and SplitAngle2. In mode 2, the second turned copy comes every SplitStep2
          // turns, offset by SplitLag.
          const bool replace = hit1 && mode == 1;
          if (!replace)
            placed += m.Place(p, c, r, 0, 0, p.Generations, lively);
          const bool hit2 = replace || (mode == 2 && step2 > 0 && (p.Age - lag) % step2 == 0);
          if (hit2)
            placed += m.Place(p, c, r, BRUSHMOTE_FIELD(double, item, SplitAngle2), spread,
                              p.Generations - 1, lively);
        }
        // Each placed copy holds a reference and the old particle gives its one up.
        m.DropReferences(p.SettingsIndex, placed - 1);
        // Placed is 0 to 3. For example, placed = 2 adds one reference, and placed = 0 releases
        // the parent's reference.
        placedTotal += placed;
      }
    }
    // The span is emptied together with the row's cells, matching the emptied grid that becomes
    // NextCells.
    spans[r] = EmptySpan;
  }
  m.Cells.Swap(m.NextCells);
  m.CellSpans.Swap(m.NextCellSpans);
  // The count covers only the copies that found room, not those dropped at the edge or in full
  // cells.
  m.ParticleCount = placedTotal;
}

} // namespace app
