// The choice between the DOS compiler's capacities and the large ones.
#include "symtab/capacity.h"

const CAPACITIES *capacity = &dos_capacities;

void choose_large_capacities() { capacity = &large_capacities; }

bool large_capacities_chosen() { return capacity == &large_capacities; }
