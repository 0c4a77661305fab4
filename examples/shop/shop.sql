-- The sample data set of the Shop domain library: a small bicycle shop with its customers, their
-- orders and order lines, and parts made of sub-parts. make_shop_data writes it into a SQLite
-- file of the build tree, which the library opens read-only.
CREATE TABLE store (name TEXT NOT NULL);
CREATE TABLE customer (id INTEGER PRIMARY KEY, name TEXT NOT NULL, city TEXT NOT NULL);
CREATE TABLE part (
  code TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  price TEXT NOT NULL,
  picture TEXT,                         -- relative to the folder of the data file
  parent TEXT REFERENCES part (code),   -- the assembly the part belongs to
  position INTEGER NOT NULL DEFAULT 0   -- its place among the parent's parts
);
CREATE TABLE orders (id INTEGER PRIMARY KEY, customer INTEGER NOT NULL REFERENCES customer (id),
                     placed TEXT NOT NULL);
CREATE TABLE order_line (order_id INTEGER NOT NULL REFERENCES orders (id), line INTEGER NOT NULL,
                         part TEXT NOT NULL REFERENCES part (code), quantity INTEGER NOT NULL,
                         PRIMARY KEY (order_id, line));
-- What the shop's own application has selected, in order.
CREATE TABLE selected (position INTEGER PRIMARY KEY, class TEXT NOT NULL, key TEXT NOT NULL);

INSERT INTO store VALUES ('Spoke & Chain Cycles');

INSERT INTO customer VALUES (1, 'Ann Archer', 'Leeds');
INSERT INTO customer VALUES (2, 'Zoë Ångström', 'Malmö');
INSERT INTO customer VALUES (3, 'Bob "The Builder" Brown', 'York');

INSERT INTO part VALUES ('BIKE-1', 'Touring bicycle', '899.00', 'pictures/bicycle.png', NULL, 1);
INSERT INTO part VALUES ('FRAME-1', 'Steel frame', '349.00', 'pictures/frame.png', 'BIKE-1', 1);
INSERT INTO part VALUES ('WHEEL-1', 'Wheel 28"', '89.50', 'pictures/wheel.png', 'BIKE-1', 2);
INSERT INTO part VALUES ('SPOKE-1', 'Spoke', '0.80', 'pictures/spoke.png', 'WHEEL-1', 1);
INSERT INTO part VALUES ('BELL-1', 'Brass bell', '12.00', 'pictures/bell.png', NULL, 2);

INSERT INTO orders VALUES (101, 1, '2026-03-02');
INSERT INTO orders VALUES (102, 1, '2026-04-17');
INSERT INTO orders VALUES (103, 2, '2026-05-09');

INSERT INTO order_line VALUES (101, 1, 'BIKE-1', 1);
INSERT INTO order_line VALUES (101, 2, 'BELL-1', 1);
INSERT INTO order_line VALUES (102, 1, 'SPOKE-1', 12);
INSERT INTO order_line VALUES (103, 1, 'WHEEL-1', 2);

INSERT INTO selected VALUES (1, 'Customer', '2');
INSERT INTO selected VALUES (2, 'Part', 'WHEEL-1');
