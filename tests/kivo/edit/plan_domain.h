// "Plan": a small domain for the editor tests whose attributes have every value type the
// condition editors handle. Its schema:
//   Project (constructor argument Key)  Title text, Budget number, Active boolean, Logo graphic;
//                                       unary Lead -> Person; n-ary Tasks -> Task
//   Task                                Name text, Hours number, Done boolean;
//                                       unary Owner -> Person, unary Parent -> Project
//   Milestone from Task                 Due text
//   Person                              Name text, Age number
// The editors read the schema only; no object is ever made.
#pragma once

namespace kivo_test {

// Registers the domain once per process.
void registerPlanDomain();

} // namespace kivo_test
