// The WebAssembly build writes and reads decimals without to_chars's and
// from_chars's tables: the memory's numbers as printf's %.17g and the numbers
// that the tape types to rebuild a state in their shortest form, in the page's
// module, against references of their own on awkward values and random bit
// patterns (exact rational arithmetic in BigInt, JavaScript's shortest form);
// typed entries read back in kalvo-cli.wasm, against JavaScript's reading.
import {test} from "node:test";
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {LoadCalculator} from "../../web/kalvo-module.js";
import {kSite} from "./browser.mjs";
import {RunKalvoCli} from "./reference.mjs";

const ignore = () => {};
const calculator = await LoadCalculator(readFileSync(join(kSite, "kalvo.wasm")), {
  HostSetFieldText: ignore,
  HostShowWarning: ignore,
  HostBeep: ignore,
  HostOpenAbout: ignore,
  HostCloseWindow: ignore,
});

const kOneKey = 1029;

const BitsOf = (value) => new BigUint64Array(new Float64Array([value]).buffer)[0];
const ValueOf = (bits) => new Float64Array(new BigUint64Array([bits]).buffer)[0];
const Hex = (bits) => `0x${bits.toString(16).toUpperCase().padStart(16, "0")}`;

// printf's %.17g of a finite double, from its exact value as a fraction.
function General17(value) {
  if (value === 0) return Object.is(value, -0) ? "-0" : "0";
  const sign = value < 0 ? "-" : "";
  const bits = BitsOf(Math.abs(value));
  const biased = Number(bits >> 52n);
  const significand = (bits & ((1n << 52n) - 1n)) | (biased ? 1n << 52n : 0n);
  const power = (biased || 1) - 1075;
  const numerator = power >= 0 ? significand << BigInt(power) : significand;
  const denominator = power >= 0 ? 1n : 1n << BigInt(-power);
  let exponent = numerator.toString().length - denominator.toString().length;
  const Scaled = (places) => places >= 0 ? [numerator * 10n ** BigInt(places), denominator]
                                         : [numerator, denominator * 10n ** BigInt(-places)];
  for (;;) { // 10^exponent <= value < 10^(exponent + 1)
    const [n, d] = Scaled(-exponent);
    if (n < d)
      --exponent;
    else if (n >= 10n * d)
      ++exponent;
    else
      break;
  }
  const [n, d] = Scaled(16 - exponent);
  let whole = n / d;
  const twice = 2n * (n % d);
  if (twice > d || (twice === d && whole % 2n === 1n)) ++whole;
  if (whole === 10n ** 17n) {
    whole /= 10n;
    ++exponent;
  }
  const digits = whole.toString();
  if (exponent < -4 || exponent >= 17) {
    const rest = digits.slice(1).replace(/0+$/, "");
    const magnitude = String(Math.abs(exponent)).padStart(2, "0");
    return `${sign}${digits[0]}${rest ? `.${rest}` : ""}e${exponent < 0 ? "-" : "+"}${magnitude}`;
  }
  if (exponent < 0) return `${sign}0.${"0".repeat(-exponent - 1)}${digits.replace(/0+$/, "")}`;
  const fraction = digits.slice(exponent + 1).replace(/0+$/, "");
  return `${sign}${digits.slice(0, exponent + 1)}${fraction ? `.${fraction}` : ""}`;
}

// The keys that type a finite value: its shortest digits, then the exponent
// digit by digit.
function TypedKeys(value) {
  if (value === 0) return Object.is(value, -0) ? "0 chs" : "0";
  const [mantissa, exponent] = Math.abs(value).toExponential().split("e");
  const keys = [mantissa];
  if (value < 0) keys.push("chs");
  if (Number(exponent) !== 0)
    keys.push(
      "exp", ...String(Math.abs(Number(exponent))), ...(Number(exponent) < 0 ? ["chs"] : []));
  return keys.join(" ");
}

const crcTable = new Int32Array(256).map((_, n) => {
  let crc = n;
  for (let k = 0; k < 8; ++k)
    crc = crc & 1 ? 0xedb88320 ^ (crc >>> 1) : crc >>> 1;
  return crc;
});
function Crc32(text) {
  let crc = -1;
  for (const byte of Buffer.from(text))
    crc = crcTable[(crc ^ byte) & 0xff] ^ (crc >>> 8);
  return ((crc ^ -1) >>> 0).toString(16).toUpperCase().padStart(8, "0");
}

calculator.StartCalculator();
const freshMemory = calculator.KeepMemory();
const freshBody = freshMemory.slice(freshMemory.indexOf("\n") + 1);

// Recalls a memory whose numbers are `values` by name and that keeps no tape,
// so that the tape starts with the keys that rebuild the state; returns those
// keys and the memory that the module then writes.
function RoundTrip(values) {
  let body = freshBody.replace(/\[(undo|tape)\][\s\S]*$/, "[tape]\n");
  for (const [name, value] of Object.entries(values))
    body = body.replace(new RegExp(`^${name} .*$`, "m"),
      `${name} ${Hex(BitsOf(value))} ${Object.is(value, -0) ? "-0" : value}`);
  assert.equal(calculator.RecallMemory(`kalvo-state 1 crc32 ${Crc32(body)}\n${body}`), null);
  const keys =
    calculator.TapeKeyScript().split("\n").filter((line) => line && !line.startsWith("#"));
  calculator.PressCommand(kOneKey); // so that the state changes and is written
  return { keys: keys.join(" "), memory: calculator.KeepMemory() };
}

function Check(values) {
  for (let at = 0; at < values.length; at += 10) {
    const registers = values.slice(at, at + 10);
    const { keys, memory } =
      RoundTrip(Object.fromEntries(registers.map((value, i) => [`reg${i}`, value])));
    const expected =
      registers.map((value, i) => Object.is(value, 0) ? "" : `${TypedKeys(value)} sto ${i}`)
        .filter(Boolean)
        .join(" ");
    assert.ok(keys.startsWith(`${expected} clst`), `tape: ${keys}\nexpected: ${expected}`);
    registers.forEach((value, i) => {
      const line = new RegExp(`^reg${i} (\\S+) (\\S+)$`, "m").exec(memory);
      assert.deepEqual([line[1], line[2]], [Hex(BitsOf(value)), General17(value)], `reg${i}`);
    });
  }
}

test(
  "awkward values: ties, powers of two and ten, the ends of the range, where %.17g turns scientific",
  () => {
    const values = [
      1000000000000000.25, // a tie at the 18th digit, to even
      1000000000000000.75,
      0.1,
      1 / 3,
      2 / 3,
      Math.SQRT2,
      Math.PI,
      -Math.E,
      5e-324,
      -1e-323,
      2.2250738585072014e-308,
      2.225073858507201e-308,
      Number.MAX_VALUE,
      -Number.MIN_VALUE,
      1e23,
      9007199254740993,
      2 ** 53,
      2 ** 60,
      2 ** -20,
      2 ** 1023,
      2 ** -1022,
      2 ** -1000,
      1e-4,
      1e-5,
      0.00012345678901234567,
      1.2345678901234567e-5,
      1e16,
      1e17,
      12345678901234567,
      123456789012345678,
      99999999999999999,
      0.99999999999999994,
      9.9999999999999995e-5,
      5e-5,
      1.5,
      -2.5,
      1e21,
      4.35e-312,
      7,
      -0,
    ];
    // Every power of two: the gap below is half the gap above.
    for (let power = -1074; power <= 1023; power += 7)
      values.push(2 ** power);
    Check(values);
  });

test("random bit patterns", () => {
  let seed = 0x9e3779b97f4a7c15n;
  const values = [];
  while (values.length < 3000) {
    seed = (seed * 6364136223846793005n + 1442695040888963407n) & 0xffffffffffffffffn;
    const value = ValueOf(seed);
    if (Number.isFinite(value)) values.push(value);
  }
  Check(values);
});

test("typed entries read to the nearest double, ties to even, beyond the range to infinity or zero",
  () => {
    const entries = [
      "0.1",
      "0.30000000000000004",
      "9007199254740993",
      "9007199254740995",
      "123456789012345678901234",
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.8e308",
      "2.2250738585072011e-308",
      "4.9406564584124654e-324",
      "2.4703282292062328e-324",
      "2.4703282292062327e-324",
      "1e-310",
      "7.3177701707893310e15",
      "1.00000000000000011102230246251565",
      "3.14159265358979323846e0",
    ];
    for (const entry of entries) {
      const [mantissa, exponent = "0"] = entry.split("e");
      const power = Number(exponent);
      const keys = `${mantissa}${
        power === 0
          ? ""
          : ` exp ${[...String(Math.abs(power))].join(" ")}${power < 0 ? " chs" : ""}`} enter`;
      const { output } = RunKalvoCli(keys, ["--state"]);
      assert.equal(/^x (\S+) /m.exec(output)[1], Hex(BitsOf(Number(entry))), entry);
    }
  });
