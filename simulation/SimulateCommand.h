#pragma once

// kest --simulate CIRCUIT.kst [--steps N] [--timeout S]: runs the circuit through the engine
// and prints every component's values. Exits 4 when the engine fails, dies or gives no step
// for S seconds (default 60) before N steps, 5 when the netlist cannot be written.
// argv[0] is the program, argv[1] "--simulate".
int RunSimulateCommand(int argc, char** argv);
