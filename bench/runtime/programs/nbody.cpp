// n-body: five planets of the outer solar system, 100,000 steps of 0.01 days.
#include <cmath>
#include <cstdio>
#include <vector>

// Simulates bodies that attract each other by gravity and prints the system's total energy before
// and after the run, so the two figures show how well the integration conserved it. makeBodies
// puts the sun at index 0 and cancels the total momentum; advance then changes the shared vector
// in place on each step, while energy only reads it.
struct Body {
    double x, y, z, vx, vy, vz, mass;
};

static std::vector<Body> makeBodies() {
    const double pi = 3.141592653589793;
    const double solarMass = 4.0 * pi * pi;
    const double daysPerYear = 365.24;
    // Scales velocities from per day to per year and masses from solar masses to units where the
    // sun weighs 4 * pi * pi. The gravitational constant is then 1, which is why no formula below
    // mentions it.
    auto body = [&](double x, double y, double z, double vx, double vy, double vz, double mass) {
        return Body{x, y, z, vx * daysPerYear, vy * daysPerYear, vz * daysPerYear, mass * solarMass};
    };
    std::vector<Body> bodies = {
        Body{0.0, 0.0, 0.0, 0.0, 0.0, 0.0, solarMass},
        body(4.84143144246472090, -1.16032004402742839, -0.103622044471123109,
             0.00166007664274403694, 0.00769901118419740425, -0.0000690460016972063023,
             0.000954791938424326609),
        body(8.34336671824457987, 4.12479856412430479, -0.403523417114321381,
             -0.00276742510726862411, 0.00499852801234917238, 0.0000230417297573763929,
             0.000285885980666130812),
        body(12.8943695621391310, -15.1111514016986312, -0.223307578892655734,
             0.00296460137564761618, 0.00237847173959480950, -0.0000296589568540237556,
             0.0000436624404335156298),
        body(15.3796971148509165, -25.9193146099879641, 0.179258772950371181,
             0.00268067772490389322, 0.00162824170038242295, -0.0000951592254519715870,
             0.0000515138902046611451),
    };
    double px = 0.0, py = 0.0, pz = 0.0;
    for (const Body& b : bodies) {
        px += b.vx * b.mass;
        py += b.vy * b.mass;
        pz += b.vz * b.mass;
    }
    // The sun was at rest in the sum, so giving it the opposite momentum brings the total to zero
    // and keeps the system from drifting.
    bodies[0].vx = -px / solarMass;
    bodies[0].vy = -py / solarMass;
    bodies[0].vz = -pz / solarMass;
    return bodies;
}

static void advance(std::vector<Body>& bodies, double dt) {
    const std::size_t n = bodies.size();
    for (std::size_t i = 0; i < n; i++) {
        Body& bi = bodies[i];
        // Starting at i + 1 meets each pair once, 10 pairs for 5 bodies, and updates both sides
        // with opposite signs.
        for (std::size_t j = i + 1; j < n; j++) {
            Body& bj = bodies[j];
            double dx = bi.x - bj.x;
            double dy = bi.y - bj.y;
            double dz = bi.z - bj.z;
            double d2 = dx * dx + dy * dy + dz * dz;
            // Divides by the distance cubed because dx, dy and dz are not normalised; two bodies
            // at the same point would divide by zero.
            double mag = dt / (d2 * std::sqrt(d2));
            double mj = bj.mass * mag;
            bi.vx -= dx * mj;
            bi.vy -= dy * mj;
            bi.vz -= dz * mj;
            double mi = bi.mass * mag;
            bj.vx += dx * mi;
            bj.vy += dy * mi;
            bj.vz += dz * mi;
        }
    }
    // Positions move only after all pairs are done, so every force comes from the same snapshot.
    for (Body& b : bodies) {
        b.x += dt * b.vx;
        b.y += dt * b.vy;
        b.z += dt * b.vz;
    }
}

static double energy(const std::vector<Body>& bodies) {
    double e = 0.0;
    const std::size_t n = bodies.size();
    for (std::size_t i = 0; i < n; i++) {
        const Body& bi = bodies[i];
        e += 0.5 * bi.mass * (bi.vx * bi.vx + bi.vy * bi.vy + bi.vz * bi.vz);
        for (std::size_t j = i + 1; j < n; j++) {
            const Body& bj = bodies[j];
            double dx = bi.x - bj.x;
            double dy = bi.y - bj.y;
            double dz = bi.z - bj.z;
            e -= bi.mass * bj.mass / std::sqrt(dx * dx + dy * dy + dz * dz);
        }
    }
    return e;
}

int main() {
    std::vector<Body> bodies = makeBodies();
    std::printf("%.6f\n", energy(bodies));
    for (int step = 0; step < 100000; step++) advance(bodies, 0.01);
    std::printf("%.6f\n", energy(bodies));
    return 0;
}
